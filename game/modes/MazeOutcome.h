#pragma once

#include "game/maze/Maze.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

// How a finished maze ended for each player slot: the share of the maze it claimed, in whole
// percent as the game shows shares, and whether it won.
struct MazeOutcome {
    std::array<std::uint32_t, Maze::kMaxSlots> share {};
    std::array<bool, Maze::kMaxSlots> won {};
};

// A cheese maze, or a maze of one player, is won by the slot that the goal rules name at the end
// (nobody when nobody leads). Otherwise every player with the most tiles wins, so equal counts
// all win while a player whose share merely rounds to the leader's does not. Asks the goal rules
// of the maze, which may say their last lines.
MazeOutcome DecideOutcome(Maze& maze);

// The colour of every cell's tile, one digit a cell in cell order (9 for any colour from 9 on),
// so that the ends of one maze on several machines can be compared.
std::string TileColours(const Maze& maze);

} // namespace game
