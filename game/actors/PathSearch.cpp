#include "game/actors/PathSearch.h"

#include "game/world/CellGrid.h"
#include "game/world/Tile.h"

#include <array>
#include <cstdlib>

namespace game {
namespace {

// Wall mask bits: the cell's -x, -y, +x and +y sides.
constexpr std::uint8_t kMinusX = CellGrid::kPreviousRow;
constexpr std::uint8_t kMinusY = CellGrid::kPreviousColumn;
constexpr std::uint8_t kPlusX = CellGrid::kNextRow;
constexpr std::uint8_t kPlusY = CellGrid::kNextColumn;

// A diagonal is blocked by either wall of the own cell on the two sides it crosses, or by either
// wall of the diagonal cell that faces back.
struct DiagonalBlock {
    std::int32_t direction;
    std::uint8_t ownSides;
    std::uint8_t diagonalSides;
};
constexpr std::array<DiagonalBlock, 4> kDiagonalBlocks = { {
    { 1, kPlusX | kPlusY, kMinusX | kMinusY },
    { 3, kPlusY | kMinusX, kPlusX | kMinusY },
    { 5, kMinusX | kMinusY, kPlusY | kPlusX },
    { 7, kMinusY | kPlusX, kMinusX | kPlusY },
} };

std::int32_t Reverse(std::int32_t direction)
{
    return WrapDirection(direction - 4);
}

} // namespace

std::int32_t ManhattanDistance(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    return std::abs(a - c) + std::abs(b - d);
}

PathSearch::PathSearch(const CellGrid& grid)
    : grid_(grid)
{
}

void PathSearch::ClearSearch()
{
    records_.assign(static_cast<std::size_t>(grid_.Width()) * grid_.Width(), Record {});
    straightLimit = kDefaultStraightLimit;
}

bool PathSearch::IsCell(std::int32_t x, std::int32_t y) const
{
    // The game's mazes are square: rows and columns both run to the width.
    return grid_.IsCell(y, x) && x < static_cast<std::int32_t>(grid_.Width())
        && static_cast<std::size_t>(x) * grid_.Width() + y < records_.size();
}

PathSearch::Record PathSearch::RecordAt(std::int32_t x, std::int32_t y) const
{
    return IsCell(x, y) ? records_[static_cast<std::size_t>(x) * grid_.Width() + y] : Record {};
}

void PathSearch::ClearNext(std::int32_t x, std::int32_t y)
{
    if (IsCell(x, y))
        records_[static_cast<std::size_t>(x) * grid_.Width() + y].next = 0;
}

std::uint8_t PathSearch::WallMask(std::int32_t x, std::int32_t y) const
{
    // The maze's edge and every portal entrance are walls to the search; false walls are open.
    if (!grid_.IsCell(y, x))
        return 0;
    return grid_.GetCellWallMask(static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x), true, false, true);
}

std::uint8_t PathSearch::BlockedDirections(std::int32_t x, std::int32_t y) const
{
    const std::uint8_t own = WallMask(x, y);
    std::uint8_t blocked = 0;
    for (std::int32_t d = 0; d < 8; d += 2) {
        if (own & kAxisSides[d])
            blocked |= 1u << d;
    }
    for (const DiagonalBlock& diagonal : kDiagonalBlocks) {
        const Cell step = kDirectionSteps[diagonal.direction];
        if ((own & diagonal.ownSides) || (WallMask(x + step.x, y + step.y) & diagonal.diagonalSides))
            blocked |= 1u << diagonal.direction;
    }
    // Whatever the walls say, the search never leaves the maze.
    for (std::int32_t d = 0; d < 8; ++d) {
        if (!IsCell(x + kDirectionSteps[d].x, y + kDirectionSteps[d].y))
            blocked |= 1u << d;
    }
    return blocked;
}

bool PathSearch::IsGoalCell(std::int32_t y, std::int32_t x) const
{
    if (!grid_.IsCell(y, x))
        return false;
    const Tile* tile = grid_.GetTile(static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x));
    if (tile == nullptr)
        return false;
    if (targetKind == kNotOwnColour)
        return tile->GetOwnerColor() != ownColour;
    return tile->GetOwnerColor() == targetKind;
}

bool PathSearch::SearchPath(std::int32_t x, std::int32_t y, std::uint8_t arrival, std::int32_t preferred,
    std::int32_t targetX, std::int32_t targetY)
{
    if (!IsCell(x, y))
        return false;
    Record& record = records_[static_cast<std::size_t>(x) * grid_.Width() + y];
    if (record.visited || straightRun > straightLimit)
        return false;
    record.visited = 1;

    const std::uint8_t blocked = BlockedDirections(x, y);
    const bool arrived = arrival != kNoArrival;
    const std::int32_t back = arrived ? Reverse(arrival) : -1;
    // A dead end: the only way on is the way back.
    if (arrived && (~blocked & 0xFFu) == (1u << back))
        return false;

    const bool atGoal = targetKind == kTargetCell ? (x == targetX && y == targetY) : IsGoalCell(y, x);
    if (atGoal) {
        goalY_ = y;
        goalX_ = x;
        return true;
    }

    std::int32_t base = preferred >= 0 ? WrapDirection(preferred)
        : arrived                      ? arrival
                                       : static_cast<std::int32_t>(currentDirection % 8);
    if (targetX >= 1 && targetY >= 1) {
        // Steer toward the target: the open direction whose neighbour lies nearest to it.
        std::int32_t nearest = 99;
        std::int32_t steered = base;
        for (std::int32_t i = 0; i < 8; ++i) {
            const std::int32_t d = WrapDirection(base + i);
            if ((blocked & (1u << d)) || d == back)
                continue;
            const std::int32_t distance
                = ManhattanDistance(x + kDirectionSteps[d].x, y + kDirectionSteps[d].y, targetX, targetY);
            if (distance < nearest) {
                nearest = distance;
                steered = d;
            }
        }
        base = steered;
    }

    static constexpr std::array<std::int32_t, 8> kTurns = { 0, 1, -1, 2, -2, 3, -3, -4 };
    for (const std::int32_t turn : kTurns) {
        const std::int32_t d = WrapDirection(base + turn);
        if (blocked & (1u << d))
            continue;
        // The run of straight steps is not given back when the step fails.
        straightRun = d == arrival ? straightRun + 1 : 0;
        if (SearchPath(x + kDirectionSteps[d].x, y + kDirectionSteps[d].y, static_cast<std::uint8_t>(d), preferred,
                targetX, targetY)) {
            record.next = static_cast<std::uint32_t>(d) + 1;
            return true;
        }
    }
    return false;
}

PathSearch::Cell PathSearch::FarthestCellInDirection(std::int32_t x, std::int32_t y, std::int32_t d) const
{
    const std::int32_t width = static_cast<std::int32_t>(grid_.Width());
    const Cell step = kDirectionSteps[WrapDirection(d)];
    const Cell far { x + (width - 1) * step.x, y + (width - 1) * step.y };
    if (step.x == 0)
        return { x, far.y < 1 ? 0 : width - 1 };
    if (step.y == 0)
        return { far.x < 1 ? 0 : width - 1, y };
    // A diagonal: walk back toward (x, y), rows outside, columns inside, to the first point with
    // both coordinates in 0 ... width - 2.
    for (std::int32_t cy = far.y; cy != y - step.y; cy -= step.y) {
        for (std::int32_t cx = far.x; cx != x - step.x; cx -= step.x) {
            if (cx >= 0 && cx <= width - 2 && cy >= 0 && cy <= width - 2)
                return { cx, cy };
        }
    }
    return { x, y };
}

PathSearch::FarCell PathSearch::FindFarCell(std::int32_t x, std::int32_t y, std::int32_t d, std::int32_t spread) const
{
    FarCell chosen { { 0, 0 }, -1 };
    std::int32_t farthest = 0;
    for (std::int32_t direction = d - spread; direction <= d + spread; ++direction) {
        const Cell cell = FarthestCellInDirection(x, y, WrapDirection(direction));
        const std::int32_t distance = ManhattanDistance(x, y, cell.x, cell.y);
        if (distance > farthest) {
            farthest = distance;
            chosen = { cell, WrapDirection(direction) };
        }
    }
    return chosen;
}

} // namespace game
