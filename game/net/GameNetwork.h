#pragma once

#include <functional>

namespace game {

class GamePacket;

// True while a network maze is played: only then do the game's objects send and apply their state
// messages. Set by the run mode when a network maze starts and cleared when it ends.
extern bool NetworkedGame;

// The maze's handling of a received game message: what a wait for a particular answer does with
// the other messages that arrive meanwhile. Empty until the run mode sets it.
extern std::function<void(GamePacket&)> DispatchGamePacket;

} // namespace game
