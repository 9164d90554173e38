#pragma once

#include "game/maze/Maze.h"

namespace game {

// The program's one game session: the maze being set up or played, with its game kind and players.
Maze& GameSession();

// Set while the game being set up or played runs over a network session.
extern bool NetworkGame;
// Set while a maze is being played: the run mode sets it when play starts; the tournament lobby
// then leaves the network messages to the game session.
extern bool MazeInPlay;
// Set while this machine hosts the network session.
extern bool HostingGame;

} // namespace game
