#pragma once

#include <cstdint>

namespace game {

class GamePacket;
class Maze;

// Pausing and resuming a maze run, here and across the machines of a network game. Each machine
// keeps its own pause; the pause toggle message pauses a running machine (its Resume then waits
// for the machine that paused) and resumes a paused one. Only the machine that paused may resume
// with its own controls. A pause never shortens the time left: the maze's clock moves on by the
// paused time.
class RunPause {
public:
    // Pauses the run (application state 1) from `now`. Nothing when it is paused already: a second
    // pause would count the time paused so far as play time and toggle the other machines back.
    // True when it paused.
    bool Pause(std::uint32_t now);
    // Ends the pause (application state 0). Once the run has started the maze's clock moves on by
    // the paused time. Before the start a single-player run begins its countdown again (true: the
    // caller clears its countdown start); a network run does not, so that machines already
    // counting down are never made to wait for a handshake that they will not run again.
    bool Resume(Maze& maze, bool started, std::uint32_t now);

    // A pause with this machine's controls (paused here, the others told) or on another machine's
    // request. Nothing when the run is paused already.
    void PauseHere(GamePacket& packet, std::uint32_t now);
    void PauseForRemote(std::uint32_t now);
    // Whether this machine may end the pause now: always outside a network game; in one only the
    // machine that paused, or any machine once that one's resume has come.
    bool MayResume() const;
    // Resumes when this machine may (the others told when it paused here and `sendToggle` is set)
    // and clears the requests; true when it resumed. In every case a character holding the cheese
    // starts its holding time again from the frame clock, so that a pause counts as no holding.
    // The caller closes the pause dialog and the cursor first when MayResume.
    bool ResumeFromPause(
        Maze& maze, GamePacket& packet, bool started, bool sendToggle, std::uint32_t now, std::uint32_t frameClock);
    // Another machine's pause toggle: a running run is asked to pause, a paused one to resume;
    // nothing in any other application state (the maze being set up).
    void OnToggle(std::uint32_t sender);
    // The pause toggle to every other machine, guaranteed; nothing outside a network game.
    static void SendToggle(GamePacket& packet);

    std::uint32_t pauseStart = 0;
    bool pausedHere = false;
    bool remotePause = false;
    bool remoteResume = false;
    std::uint32_t remotePauser = 0;
};

} // namespace game
