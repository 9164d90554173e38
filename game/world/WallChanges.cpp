/*
 * Decides whether a wall piece may be pushed, built or broken, and makes the change in the cell
 * grid. Rows run along x and columns along y, ten units to a cell. Side codes 1 and 2 are the
 * edges towards the lower and higher column, held in grid A; -2 and -1 are those towards the lower
 * and higher row, held in grid B. The higher edge is stored under the cell itself and the lower
 * one under its neighbour. The grid changes at once, while the piece catches up in its own
 * updates.
 */
#include "game/world/WallChanges.h"

#include "game/files/WallKinds.h"
#include "game/world/Wall.h"

#include <algorithm>
#include <array>

namespace game::wall_changes {
namespace {

constexpr float kPushCell = 10.0f;
constexpr std::size_t kBreakFirstCells = 128;

bool StandsInCell(const CharacterSpot& spot, std::int64_t column, std::int64_t row)
{
    return CellGrid::ColumnFromY(spot.y) == column && CellGrid::RowFromX(spot.x) == row;
}

bool IsPlainWall(const Wall* wall)
{
    return wall && wall->kind == kPlainWall;
}

// Where a pushed piece goes, by the side it is pushed from.
struct PushMove {
    std::array<float, 3> step; // one cell
    std::int64_t targetColumn, targetRow; // the cell the piece crosses
    std::int64_t entryColumn, entryRow; // its new grid entry
};

} // namespace

// Makes the same grid tests as PushWall but changes nothing. It knows no characters, so PushWall
// may still refuse a piece returned here.
Wall* FindPushableWall(const CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading)
{
    const SideCode side = grid.GetSideCode(column, row, heading, kPushTolerance);
    Wall* wall = grid.GetWallOnSide(column, row, heading);
    if (!wall)
        return nullptr;
    // A piece may not be pushed onto the outer edge. In a grid 10 high, side -1 from row 7 moves
    // the entry to row 8, while from row 8 it would reach row 9, the last one, and is refused.
    if ((side == -2 && row <= 1) || (side == -1 && row + 2 >= grid.Height()) || (side == 1 && column <= 1)
        || (side == 2 && column + 2 >= grid.Width()))
        return nullptr;
    if (grid.IsBeyondBlocked(column, row, side, *wall))
        return nullptr;
    return IsPlainWall(wall) ? wall : nullptr;
}

Wall* FindBreakableWall(const CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading)
{
    Wall* wall = grid.GetWallOnSide(column, row, heading);
    return IsPlainWall(wall) ? wall : nullptr;
}

Wall* PushWall(CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading, bool remote,
    std::span<const CharacterSpot> characters)
{
    if (!grid.IsCell(column, row))
        return nullptr;
    // Signed copies let c - 1 or r - 2 go negative near the edge instead of wrapping round to a
    // huge number.
    const std::int64_t c = column;
    const std::int64_t r = row;
    if (!remote) {
        // Nobody may stand in the cell that the piece is pushed into, for the four straight headings.
        const std::uint32_t d = (heading & 0xFF) / 32;
        // The heading's low byte falls into eight sectors of 32, and an even sector halved is the
        // index here. Heading 64 gives d = 2 and ahead[1], the next column; heading 96 gives d = 3
        // and skips the test.
        const std::array<std::int64_t, 2> ahead[] = { { c, r + 1 }, { c + 1, r }, { c, r - 1 }, { c - 1, r } };
        if (d % 2 == 0) {
            const auto& cell = ahead[d / 2];
            if (std::ranges::any_of(
                    characters, [&](const CharacterSpot& s) { return StandsInCell(s, cell[0], cell[1]); }))
                return nullptr;
        }
    }
    Wall* wall = grid.GetWallOnSide(column, row, heading);
    if (!IsPlainWall(wall))
        return nullptr;
    const SideCode side = grid.GetSideCode(column, row, heading, kPushTolerance);
    if (grid.IsBeyondBlocked(column, row, side, *wall))
        return nullptr;
    // The tests above and in the switch leave the grid untouched, so they can simply return.
    PushMove move {};
    switch (side) {
    case -1:
        if (r + 2 >= grid.Height())
            return nullptr;
        move = { { kPushCell, 0, 0 }, c, r + 1, c, r + 1 };
        break;
    case -2:
        if (r <= 1)
            return nullptr;
        // The piece is stored under the neighbour, so its entry is two below the pushing cell.
        // From row 5 it goes from entry 4 to entry 3 and crosses the cell in row 4. Side 1 does
        // the same with columns.
        move = { { -kPushCell, 0, 0 }, c, r - 1, c, r - 2 };
        break;
    case 2:
        if (c + 2 >= grid.Width())
            return nullptr;
        move = { { 0, kPushCell, 0 }, c + 1, r, c + 1, r };
        break;
    case 1:
        if (c <= 1)
            return nullptr;
        move = { { 0, -kPushCell, 0 }, c - 1, r, c - 2, r };
        break;
    default:
        return nullptr;
    }
    const std::uint32_t entryColumn = static_cast<std::uint32_t>(move.entryColumn);
    const std::uint32_t entryRow = static_cast<std::uint32_t>(move.entryRow);
    if (!grid.MoveWallEntry(entryColumn, entryRow, *wall))
        return nullptr;
    // This test reads the grid, so it has to wait until the entry has moved and the walls stand as
    // they would after the push.
    if (!remote && AnyCharacterBlocked(grid, characters)) {
        // The entry goes back: it is found from where the piece would stand after the push.
        const std::array<float, 3> oldPosition = wall->position;
        // Half a unit is taken off so that a piece exactly on a cell border is looked up from just
        // below it.
        const std::int32_t oldRow = CellGrid::RowFromX(oldPosition[0] - 0.5f);
        const std::int32_t oldColumn = CellGrid::ColumnFromY(oldPosition[1] - 0.5f);
        wall->position = { oldPosition[0] + move.step[0], oldPosition[1] + move.step[1], oldPosition[2] };
        grid.MoveWallEntry(static_cast<std::uint32_t>(oldColumn), static_cast<std::uint32_t>(oldRow), *wall);
        wall->position = oldPosition;
        return nullptr;
    }
    // The position stays as it is, and SlideStep covers the distance. Dividing by the cell size
    // leaves only the direction: a step of -10 becomes -1 and then a velocity of -2.5.
    for (std::size_t i = 0; i < 3; ++i) {
        wall->targetPosition[i] = wall->position[i] + move.step[i];
        wall->velocity[i] = move.step[i] / kPushCell * kPushSpeed;
    }
    wall->velocity[2] = 0.0f;
    wall->targetColumn = static_cast<std::uint32_t>(move.targetColumn);
    wall->targetRow = static_cast<std::uint32_t>(move.targetRow);
    wall->StartSliding();
    return wall;
}

// The box surrounds the cell's higher edge with some margin, limits included. For column 3 and row
// 2, acrossColumns gives x from 16 to 34 and y from 35 to 44; without it, x runs from 25 to 34 and
// y from 26 to 44.
bool CharacterInWallBox(
    std::int64_t column, std::int64_t row, bool acrossColumns, std::span<const CharacterSpot> characters)
{
    const float x0 = kPushCell * static_cast<float>(row);
    const float y0 = kPushCell * static_cast<float>(column);
    const float left = acrossColumns ? x0 - 4 : x0 + 5;
    const float bottom = acrossColumns ? y0 + 5 : y0 - 4;
    const float right = x0 + 14;
    const float top = y0 + 14;
    return std::ranges::any_of(
        characters, [&](const CharacterSpot& s) { return s.x >= left && s.x <= right && s.y >= bottom && s.y <= top; });
}

bool AnyCharacterBlocked(const CellGrid& grid, std::span<const CharacterSpot> characters)
{
    return std::ranges::any_of(characters, [&](const CharacterSpot& s) { return grid.IsBlockedAt(s.x, s.y); });
}

Wall* BuildWall(CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading, bool remote,
    std::span<const CharacterSpot> characters)
{
    if (!grid.IsCell(column, row) || grid.GetWallOnSide(column, row, heading))
        return nullptr;
    const SideCode side = grid.GetSideCode(column, row, heading, kBuildTolerance);
    const std::int64_t c = column;
    const std::int64_t r = row;
    std::unique_ptr<Wall> piece;
    if (side == 1 || side == 2) {
        // CharacterInWallBox tests a cell's higher edge, so side 1 is tested as the higher edge of
        // column c - 1. Side -2 uses row r - 1 for the same reason.
        if (!remote && CharacterInWallBox(side == 1 ? c - 1 : c, r, true, characters))
            return nullptr;
        piece = CreateWallA(kPlainWall);
    } else if (side == -1 || side == -2) {
        if (!remote && CharacterInWallBox(c, side == -2 ? r - 1 : r, false, characters))
            return nullptr;
        piece = CreateWallB(kPlainWall);
    } else {
        return nullptr;
    }
    // PlaceWall takes over the piece, so the plain pointer is fetched before the move and used
    // only after placing has succeeded.
    Wall* wall = piece.get();
    if (!grid.PlaceWall(column, row, std::move(piece), side))
        return nullptr;
    wall->Activate();
    wall->Reset();
    wall->StartSnippet("BUILD");
    wall->AddToWorld();
    return wall;
}

// The entry stays in the grid while BREAK plays. The piece's own update marks it broken at the
// end, and only then is it removed.
Wall* BreakWall(CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading)
{
    Wall* wall = grid.GetWallOnSide(column, row, heading);
    if (IsPlainWall(wall))
        wall->StartSnippet("BREAK");
    return wall;
}

Wall* BreakFirstWall(CellGrid& grid)
{
    // A grid of 100 cells is searched to its end, one of 400 only up to cell 127.
    const std::size_t cells = std::min<std::size_t>(kBreakFirstCells, grid.CellCount());
    for (std::size_t i = 0; i < cells; ++i) {
        // Where a cell has both pieces, the one in grid A is taken.
        Wall* wall = grid.WallAAt(i) ? grid.WallAAt(i) : grid.WallBAt(i);
        if (wall) {
            wall->StartSnippet("BREAK");
            return wall;
        }
    }
    return nullptr;
}

} // namespace game::wall_changes
