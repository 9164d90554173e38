#pragma once

#include <cstdint>

namespace game {

// The terms of the maze being played: its size, the play flags (camera shots and keys, maze over,
// forced colour), the goal word with its time limit, share and thresholds, and the cheese's cell.
struct MazeRules {
    std::uint8_t playFlags = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t cellCount = 0;
    std::uint32_t goalFlags = 0;
    std::uint32_t timeLimit = 0;
    std::uint32_t share = 50;
    std::uint32_t tilesNeeded = 0;
    std::uint32_t nearThreshold = 0;
    std::uint32_t cheeseRow = 0;
    std::uint32_t cheeseColumn = 0;
};

} // namespace game
