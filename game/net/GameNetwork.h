#pragma once

namespace game {

// True while a network maze is played: only then do the game's objects send and apply their state
// messages. Set by the run mode when a network maze starts and cleared when it ends.
extern bool NetworkedGame;

} // namespace game
