/*
 * Turns the final scores into shares and winners, and a maze's tiles into a comparable string.
 * Both work from the maze's current state and store nothing.
 */
#include "game/modes/MazeOutcome.h"

#include <algorithm>

namespace game {

MazeOutcome DecideOutcome(Maze& maze)
{
    MazeOutcome outcome;
    const std::uint32_t players = std::min<std::uint32_t>(maze.players.playerCount, Maze::kMaxSlots);
    std::uint32_t most = 0;
    for (std::uint32_t i = 0; i < players; ++i) {
        outcome.share[i] = static_cast<std::uint32_t>(SharePercent(maze.players.slots[i].score, maze.rules.cellCount));
        most = std::max(most, maze.players.slots[i].score);
    }
    if ((maze.rules.goalFlags & Maze::kGoalCheese) || maze.players.playerCount == 1) {
        const std::int32_t winner = maze.CheckGameOver(false);
        // A negative or out-of-range winner leaves every slot marked as not won.
        if (winner >= 0 && static_cast<std::uint32_t>(winner) < players)
            outcome.won[static_cast<std::size_t>(winner)] = true;
        return outcome;
    }
    // Compares raw scores, not shares: 10, 10 and 7 give two winners, and all zeros make everyone
    // win.
    for (std::uint32_t i = 0; i < players; ++i)
        outcome.won[i] = maze.players.slots[i].score == most;
    return outcome;
}

std::string TileColours(const Maze& maze)
{
    std::string tiles;
    for (std::uint32_t cell = 0; cell < maze.rules.cellCount; ++cell)
        tiles += "0123456789"[std::min<std::uint32_t>(maze.Pieces().GetTileColour(cell), 9)];
    return tiles;
}

} // namespace game
