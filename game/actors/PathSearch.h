#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class CellGrid;

// A computer player's route planner: a depth-first search over the maze's cells in eight
// directions that stops at the first cell meeting its goal (a tile of a wanted colour, a tile not
// yet of the player's colour, or a given cell) and leaves the route as a next direction in each
// cell it passes. The order in which directions are tried (straight on first, then ever wider
// turns) decides which route is found: it is not a shortest path.
//
// Cells are (x, y) with x the grid's row and y its column, as the character's position has them;
// the record of a cell is at x * width + y. Directions 0-7 step (1, 0), (1, 1), (0, 1), (-1, 1),
// (-1, 0), (-1, -1), (0, -1), (1, -1).
class PathSearch {
public:
    static constexpr std::uint32_t kDefaultStraightLimit = 15;
    static constexpr std::uint8_t kNoArrival = 255;
    // Goals of the search: 0-7 a tile of that colour, 8 any tile not of the player's colour, 9
    // the target cell.
    static constexpr std::uint32_t kNotOwnColour = 8;
    static constexpr std::uint32_t kTargetCell = 9;

    struct Record {
        std::uint32_t next = 0; // direction to take from this cell, plus 1; 0 none
        std::uint8_t visited = 0;
    };

    struct Cell {
        std::int32_t x;
        std::int32_t y;
        bool operator==(const Cell&) const = default;
    };

    struct FarCell {
        Cell cell;
        std::int32_t direction; // -1 when no direction leads anywhere
    };

    explicit PathSearch(const CellGrid& grid);

    // Forgets every route and visit and sets the straight limit back to 15. The records follow
    // the grid's width.
    void ClearSearch();

    // Searches from cell (x, y), reached by direction `arrival` (kNoArrival at the start, where
    // `currentDirection`, the character's own, is the base direction), trying `preferred` first
    // (-1 none) and steering toward (targetX, targetY) when both are at least 1 (-1 none). True
    // when a goal cell was found: it is in GoalX/GoalY and every cell of the route holds its next
    // direction.
    bool SearchPath(std::int32_t x, std::int32_t y, std::uint8_t arrival, std::int32_t preferred, std::int32_t targetX,
        std::int32_t targetY);

    // With goal 8, whether the cell's tile has another owner than the player (an unowned tile
    // counts as another colour); with 0-7, whether its owner is that colour. A cell without a
    // tile is no goal.
    bool IsGoalCell(std::int32_t y, std::int32_t x) const;

    // The point at the far end of the maze along direction d from (x, y).
    Cell FarthestCellInDirection(std::int32_t x, std::int32_t y, std::int32_t d) const;
    // Of the directions d - spread ... d + spread, the one whose farthest point lies farthest from
    // (x, y) (the first on ties); ({0, 0}, -1) when every one lies at (x, y).
    FarCell FindFarCell(std::int32_t x, std::int32_t y, std::int32_t d, std::int32_t spread) const;

    // Bit d set for each direction 0-7 that the walls around the cell, or the maze's edge, block.
    std::uint8_t BlockedDirections(std::int32_t x, std::int32_t y) const;

    // The record of a cell; a cell outside the maze has an empty one.
    Record RecordAt(std::int32_t x, std::int32_t y) const;
    // Forgets the route's next direction in a cell the character has left.
    void ClearNext(std::int32_t x, std::int32_t y);

    std::uint32_t targetKind = kNotOwnColour;
    std::uint32_t ownColour = 0;
    std::uint32_t currentDirection = 0;
    std::uint32_t straightRun = 0;
    std::uint32_t straightLimit = kDefaultStraightLimit;
    std::int32_t GoalX() const { return goalX_; }
    std::int32_t GoalY() const { return goalY_; }

private:
    bool IsCell(std::int32_t x, std::int32_t y) const;
    std::uint8_t WallMask(std::int32_t x, std::int32_t y) const;

    const CellGrid& grid_;
    std::vector<Record> records_;
    std::int32_t goalX_ = 0;
    std::int32_t goalY_ = 0;
};

// The cell step of each direction 0-7.
inline constexpr std::array<PathSearch::Cell, 8> kDirectionSteps
    = { { { 1, 0 }, { 1, 1 }, { 0, 1 }, { -1, 1 }, { -1, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 } } };

// The wall mask side (CellGrid's) that closes each axis direction; 0 for the diagonals.
inline constexpr std::array<std::uint8_t, 8> kAxisSides = { 0x04, 0, 0x08, 0, 0x01, 0, 0x02, 0 };

// A direction taken modulo 8 into 0-7.
constexpr std::int32_t WrapDirection(std::int32_t direction)
{
    return ((direction % 8) + 8) % 8;
}

// |a - c| + |b - d|.
std::int32_t ManhattanDistance(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

} // namespace game
