#pragma once

#include <array>

namespace game {

// The maze set folders, in the order the load rule tries them.
inline constexpr std::array<const char*, 4> kMazeSetFolders
    = { "MAZES\\GDA\\", "MAZES\\SINGLE\\", "MAZES\\MULTI\\", "MAZES\\USER\\" };

// The container title of maze caches, user mazes and theme caches.
inline constexpr const char* kMazeFileTitle = "Zorby and the Kluft Maze File";

} // namespace game
