#pragma once

#include <functional>

namespace game {

class GamePacket;
class Maze;
class MazeDispatcher;
class RunHandshake;

// A network maze run's side of the session: the messages received once a frame and the leaving of
// the run for a menu.
namespace run_session {

// A network maze run begins on this machine: the game's objects send and apply their state
// messages, and the machine that hosts the session keeps the run's clock for the others. Outside
// a network game the objects stay silent.
void Begin();
// The run is over: the objects send nothing more.
void End();

// Takes every waiting message: game messages go to the maze (a late request to launch to the
// handshake), system messages to the maze's system handling. A player who leaves is out of the run
// while the others play on; a lost session ends the run: true, and the caller leaves the run for
// the main menu, leaving the session. A receive error is shown after the loop. False at once
// outside a network game.
bool ReceiveMessages(GamePacket& packet, MazeDispatcher& dispatcher, RunHandshake* handshake);

// What the lobby above the game does when a network run is left.
struct LeaveHooks {
    // Closes the tournament's message dialog.
    std::function<void()> closeNetDialog;
    // Forgets the tournament's copy of the last system message.
    std::function<void()> forgetSystemMessage;
};

// The network part of leaving a run: the message dialog closed, the host lets players join again,
// and with `leaveSession` the session left (application state 1, this machine's player gone, no
// longer hosting). Nothing outside a network game.
void Leave(bool leaveSession, const LeaveHooks& hooks);

// The screen that follows a run left for `screenName`: that one when it is not empty, else the
// main menu in a network game, the level list in the single-player series and the maze options
// otherwise.
const char* ScreenAfterRun(const char* screenName, const Maze& maze);

} // namespace run_session
} // namespace game
