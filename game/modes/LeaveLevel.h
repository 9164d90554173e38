#pragma once

namespace game {

class Maze;

// The level goes: the session deletes what its build made and leaves the resource list.
void TearDownLevel(Maze& maze);
// Play returns to the menus: the level goes, then the interface sounds and music take over.
void ReturnToMenus(Maze& maze);

} // namespace game
