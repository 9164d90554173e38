#pragma once

#include "game/maze/Maze.h"

namespace game {

// The program's one game session: the maze being set up or played, with its game kind and players.
Maze& GameSession();

// Set while the game being set up or played runs over a network session.
extern bool NetworkGame;

} // namespace game
