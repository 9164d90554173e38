/*
 * Keeps a maze's floor tiles and wall pieces in flat arrays indexed by row x width + column, and
 * answers which edges would stop a character. Each edge is stored once, with the lower-index cell
 * beside it, so a question about a cell's previous side reads the neighbour's entry. SetSize has
 * to come first, because IsCell refuses every cell while the size is 0 x 0. GetSideCode turns a
 * heading into the code that PlaceWall and IsBeyondBlocked take, while GetCellWallMask and
 * IsBlockedAt read the same entries per cell and per position.
 */
#include "game/world/CellGrid.h"

#include "engine/core/GlobalState.h"
#include "game/files/WallKinds.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"

#include <cmath>

namespace game {

CellGrid TheCellGrid;

namespace {

// The constant exists only so that the registration runs during static initialisation; TheCellGrid
// is defined above it and is therefore constructed first.
[[maybe_unused]] const bool kCellGridRegistered = engine::globals::RegisterObject("TheCellGrid", TheCellGrid);

// Floor tiles are 9 wide in a step of 10, so 4.5 is the middle of a tile and 9.5 the middle of the
// gap in which the walls stand.
constexpr float kGridCell = 10.0f;
constexpr float kGridEdge = 9.5f;
constexpr float kGridCentre = 4.5f;
constexpr std::int32_t kSlotSize = 2;
constexpr std::int32_t kSlotsPerCell = 5;
// Sub-slots of a cell: at or above the high mark a character is close to the next edge, at or
// below the low mark close to the previous one.
constexpr std::int32_t kHighSlot = 3;
constexpr std::int32_t kLowSlot = 1;

// Rounds coordinates from zero up to the nearest whole unit: 9.4 gives 9, 9.5 gives 10.
std::int32_t TruncatedCoordinate(float v)
{
    return static_cast<std::int32_t>(std::trunc(v + 0.5f));
}

bool IsPortalIn(const Wall& wall)
{
    return (wall.kind & kPortalInBit) != 0;
}

// Portal-in kinds are entered from the lower-index side of their edge when even, from the higher
// side when odd.
bool EnteredFromLowSide(const Wall& wall)
{
    return (wall.kind & kTurnedBit) == 0;
}

} // namespace

// Defaulted here rather than in the header, where Wall is only declared: the owning pointers need
// the complete type to delete a piece.
CellGrid::CellGrid() = default;
CellGrid::~CellGrid() = default;

bool CellGrid::SetSize(std::uint32_t width, std::uint32_t height)
{
    // 16 x 16 is exactly kMaxCells, so an index that passed IsCell fits the arrays. Entries are
    // not rearranged by a new width: entry 5 is column 0, row 1 at width 5 but column 1, row 1 at
    // width 4.
    if (width > kMaxSide || height > kMaxSide)
        return false;
    width_ = width;
    height_ = height;
    return true;
}

std::int32_t CellGrid::ColumnFromY(float y)
{
    return TruncatedCoordinate(y) / static_cast<std::int32_t>(kGridCell);
}

std::int32_t CellGrid::RowFromX(float x)
{
    return TruncatedCoordinate(x) / static_cast<std::int32_t>(kGridCell);
}

// Splits a cell into five slots of two units: y = 17 gives 17 / 2 = 8 and 8 % 5 = slot 3.
std::int32_t CellGrid::ColumnSlotFromY(float y)
{
    return TruncatedCoordinate(y) / kSlotSize % kSlotsPerCell;
}

std::int32_t CellGrid::RowSlotFromX(float x)
{
    return TruncatedCoordinate(x) / kSlotSize % kSlotsPerCell;
}

Tile* CellGrid::GetTile(std::uint32_t column, std::uint32_t row) const
{
    // IsCell takes signed 64-bit values, so an unsigned index that wrapped below zero arrives as a
    // huge number and is refused.
    return IsCell(column, row) ? tiles_[row * width_ + column] : nullptr;
}

void CellGrid::SetTile(std::size_t index, Tile* tile)
{
    if (index < CellCount())
        tiles_[index] = tile;
}

std::unique_ptr<Wall> CellGrid::TakeWallA(std::size_t index)
{
    // Checked against the array's capacity, not the current size, so a piece left beyond a reduced
    // size can still be taken out.
    return index < kMaxCells ? std::move(wallsA_[index]) : nullptr;
}

std::unique_ptr<Wall> CellGrid::TakeWallB(std::size_t index)
{
    return index < kMaxCells ? std::move(wallsB_[index]) : nullptr;
}

void CellGrid::Clear()
{
    // Runs over the whole arrays, whatever the current size; width and height stay as they are.
    for (auto& wall : wallsA_)
        wall.reset();
    for (auto& wall : wallsB_)
        wall.reset();
    tiles_.fill(nullptr);
}

SideCode CellGrid::GetSideCode(
    std::uint32_t column, std::uint32_t row, std::uint32_t heading, std::uint32_t tolerance) const
{
    // Headings count 256 steps to the circle. The ranges are open below and closed above, so a
    // tolerance of 32 covers the circle without gap or overlap: 32 is still the next row, 33 the
    // next column. With a smaller tolerance the headings in between give 0, as does a side on the
    // maze's border. The tolerance must not exceed 64, since 64 - t is unsigned.
    const std::uint32_t h = heading & 0xFF;
    const std::uint32_t t = tolerance;
    if (h <= t || h > 256 - t)
        return row + 1 < height_ ? -1 : 0;
    if (64 - t < h && h <= 64 + t)
        return column + 1 < width_ ? 2 : 0;
    if (128 - t < h && h <= 128 + t)
        return row > 0 ? -2 : 0;
    if (192 - t < h && h <= 192 + t)
        return column > 0 ? 1 : 0;
    return 0;
}

Wall* CellGrid::GetWallOnSide(std::uint32_t column, std::uint32_t row, std::uint32_t heading) const
{
    if (!IsCell(column, row))
        return nullptr;
    const std::size_t i = row * width_ + column;
    const std::uint32_t h = heading & 0xFF;
    // The same quarters as GetSideCode with a tolerance of 32, but a piece on the outer next edge
    // is still found here.
    if (h <= 0x20 || h > 0xE0)
        return wallsB_[i].get();
    if (h <= 0x60)
        return wallsA_[i].get();
    if (h <= 0xA0)
        return row == 0 ? nullptr : wallsB_[i - width_].get();
    // Without the test for column 0, i - 1 would be the last cell of the row before.
    return column == 0 ? nullptr : wallsA_[i - 1].get();
}

bool CellGrid::PlaceWall(std::uint32_t column, std::uint32_t row, std::unique_ptr<Wall> wall, SideCode side)
{
    if (!wall || !IsCell(column, row))
        return false;
    const float x = kGridCell * static_cast<float>(row);
    const float y = kGridCell * static_cast<float>(column);
    const std::size_t i = row * width_ + column;
    // The piece's class picks the grid; the side only chooses between the cell's own entry and the
    // previous neighbour's. A WallB at column 3, row 2 with side -2 goes to x = 20 - 10 + 9.5 =
    // 19.5, y = 34.5 and into the entry of row 1. Any side other than -2 means the next row.
    if (wall->IsKindOf(WallB::kClassId)) {
        const bool previous = side == -2;
        if (previous && row == 0)
            return false;
        // The position is set before the move, which leaves the local pointer empty.
        wall->SetPosition(previous ? x - kGridCell + kGridEdge : x + kGridEdge, y + kGridCentre, 0.0f);
        wallsB_[previous ? i - width_ : i] = std::move(wall);
        return true;
    }
    if (wall->IsKindOf(WallA::kClassId)) {
        const bool previous = side == 1;
        if (previous && column == 0)
            return false;
        wall->SetPosition(x + kGridCentre, previous ? y - kGridCell + kGridEdge : y + kGridEdge, 0.0f);
        wallsA_[previous ? i - 1 : i] = std::move(wall);
        return true;
    }
    return false;
}

bool CellGrid::HasWallOfSameClass(std::int64_t column, std::int64_t row, const Wall& wall) const
{
    if (!IsCell(column, row))
        return false;
    const std::size_t i = static_cast<std::size_t>(row * width_ + column);
    return wall.IsKindOf(WallB::kClassId) ? wallsB_[i] != nullptr : wallsA_[i] != nullptr;
}

bool CellGrid::IsBeyondBlocked(std::uint32_t column, std::uint32_t row, SideCode side, const Wall& wall) const
{
    // Looks one edge further than the given side. From row 3, side -2 is the edge stored in row 2,
    // so the edge beyond it is the one in row 1, hence r - 2. Where no further cell exists, the
    // border counts as blocked.
    const std::int64_t c = column;
    const std::int64_t r = row;
    switch (side) {
    case -2:
        return r <= 1 || HasWallOfSameClass(c, r - 2, wall);
    case -1:
        return r + 1 >= height_ || HasWallOfSameClass(c, r + 1, wall);
    case 1:
        return c <= 1 || HasWallOfSameClass(c - 2, r, wall);
    case 2:
        return c + 1 >= width_ || HasWallOfSameClass(c + 1, r, wall);
    default:
        return false;
    }
}

std::unique_ptr<Wall>* CellGrid::EntryOf(const Wall& wall, std::size_t index)
{
    auto& grid = wall.IsKindOf(WallB::kClassId) ? wallsB_ : wallsA_;
    // Compares addresses, so another piece standing in that entry is not mistaken for this one.
    // The caller must have checked the index.
    return grid[index].get() == &wall ? &grid[index] : nullptr;
}

bool CellGrid::MoveWallEntry(std::uint32_t column, std::uint32_t row, const Wall& wall)
{
    // An edge position of 9.5 would round up into the next cell; less 0.5 it gives 9 and so cell
    // 0, the one that stores the piece. The position must therefore still be the old one when this
    // is called, and it is not changed here.
    const std::int32_t oldRow = RowFromX(wall.position[0] - 0.5f);
    const std::int32_t oldColumn = ColumnFromY(wall.position[1] - 0.5f);
    if (!IsCell(column, row) || !IsCell(oldColumn, oldRow))
        return false;
    std::unique_ptr<Wall>* from = EntryOf(wall, static_cast<std::size_t>(oldRow) * width_ + oldColumn);
    if (!from)
        return false;
    auto& grid = wall.IsKindOf(WallB::kClassId) ? wallsB_ : wallsA_;
    // Empties the old entry; a different piece already in the target entry is deleted.
    grid[row * width_ + column] = std::move(*from);
    return true;
}

std::uint8_t CellGrid::GetCellWallMask(
    std::uint32_t column, std::uint32_t row, bool edgeBlocks, bool falseWallsBlock, bool portalsBlock) const
{
    // An outside cell gives the same 0 as a cell open on all sides.
    if (!IsCell(column, row))
        return 0;
    const std::size_t i = row * width_ + column;
    struct Side {
        std::uint8_t bit;
        const Wall* wall;
        bool atEdge;
        bool backOfEvenPortal; // the side that a portal-in entered from the low side blocks
    };
    // The cell is on the high side of its previous edges and on the low side of its next ones. An
    // even portal between rows 2 and 3 thus leaves kNextRow clear for row 2 but sets kPreviousRow
    // for row 3, even when portalsBlock is false.
    const Side sides[] = {
        { kPreviousRow, row > 0 ? wallsB_[i - width_].get() : nullptr, row == 0, true },
        { kPreviousColumn, column > 0 ? wallsA_[i - 1].get() : nullptr, column == 0, true },
        { kNextRow, wallsB_[i].get(), row + 1 == height_, false },
        { kNextColumn, wallsA_[i].get(), column + 1 == width_, false },
    };
    std::uint8_t mask = 0;
    for (const Side& side : sides) {
        bool blocked;
        if (!side.wall)
            blocked = side.atEdge && edgeBlocks;
        else if (side.wall->kind == kFalseWall)
            blocked = falseWallsBlock;
        else if (IsPortalIn(*side.wall))
            blocked = portalsBlock || EnteredFromLowSide(*side.wall) == side.backOfEvenPortal;
        else
            blocked = true;
        if (blocked)
            mask |= side.bit;
    }
    return mask;
}

bool CellGrid::IsBlockedAt(float x, float y) const
{
    const std::int32_t row = RowFromX(x);
    const std::int32_t column = ColumnFromY(y);
    if (!IsCell(column, row))
        return true;
    // Slot 2 is near neither edge. At x = 17, y = 14.6 the cell is row 1, column 1 with slots 3
    // and 2, so only the wall towards the next row can stop the character.
    const std::int32_t sx = RowSlotFromX(x);
    const std::int32_t sy = ColumnSlotFromY(y);
    const bool nearNextRow = sx >= kHighSlot;
    const bool nearPreviousRow = sx <= kLowSlot;
    const bool nearNextColumn = sy >= kHighSlot;
    const bool nearPreviousColumn = sy <= kLowSlot;
    // Signed indices let row - 1 at row 0 become -1, which gives null instead of wrapping.
    const auto wallB = [this](std::int64_t c, std::int64_t r) -> const Wall* {
        return IsCell(c, r) ? wallsB_[static_cast<std::size_t>(r * width_ + c)].get() : nullptr;
    };
    const auto wallA = [this](std::int64_t c, std::int64_t r) -> const Wall* {
        return IsCell(c, r) ? wallsA_[static_cast<std::size_t>(r * width_ + c)].get() : nullptr;
    };
    // A portal entrance lets a character through only where it lines up with the opening.
    const bool alignedAcrossRow = sy >= 1 && sy <= 3;
    // Crossing a column edge is a move along y, so the alignment comes from the x slot; slots 1 to
    // 3 are the rounded units 2 to 7 of the cell.
    const bool alignedAcrossColumn = sx >= 1 && sx <= 3;
    const auto edgeBlocks = [](const Wall* wall, bool fromLowSide, bool aligned) {
        if (!wall || wall->kind == kFalseWall)
            return false;
        if (IsPortalIn(*wall) && EnteredFromLowSide(*wall) == fromLowSide && aligned)
            return false;
        return true;
    };
    if (nearNextRow && edgeBlocks(wallB(column, row), true, alignedAcrossRow))
        return true;
    if (nearNextColumn && edgeBlocks(wallA(column, row), true, alignedAcrossColumn))
        return true;
    if (nearPreviousRow && edgeBlocks(wallB(column, row - 1), false, alignedAcrossRow))
        return true;
    if (nearPreviousColumn && edgeBlocks(wallA(column - 1, row), false, alignedAcrossColumn))
        return true;
    // The ends of the walls that meet at the cell's corners.
    const auto solid = [](const Wall* wall) { return wall && wall->kind != kFalseWall; };
    struct Corner {
        bool inRegion;
        const Wall* wall;
    };
    // The cell's own edges were tested above; these are the two other edges meeting at each
    // corner. At column 3, row 2, near the next row and previous column, they are the A piece of
    // column 2, row 3 and the B piece of column 2, row 2. Portals count as solid here, from either
    // side.
    const Corner corners[] = {
        { nearNextRow && nearPreviousColumn, wallA(column - 1, row + 1) },
        { nearNextRow && nearNextColumn, wallA(column, row + 1) },
        { nearNextRow && nearPreviousColumn, wallB(column - 1, row) },
        { nearPreviousRow && nearPreviousColumn, wallB(column - 1, row - 1) },
        { nearPreviousRow && nearPreviousColumn, wallA(column - 1, row - 1) },
        { nearPreviousRow && nearNextColumn, wallA(column, row - 1) },
        { nearNextRow && nearNextColumn, wallB(column + 1, row) },
        { nearPreviousRow && nearNextColumn, wallB(column + 1, row - 1) },
    };
    for (const Corner& corner : corners)
        if (corner.inRegion && solid(corner.wall))
            return true;
    return false;
}

void CellGrid::UpdateWalls()
{
    for (std::size_t i = 0; i < CellCount(); ++i) {
        for (auto* grid : { &wallsB_, &wallsA_ }) {
            // Held by reference, so the reset empties the grid's own entry and the edge is open
            // for later queries.
            std::unique_ptr<Wall>& entry = (*grid)[i];
            if (!entry)
                continue;
            entry->Update();
            if (entry->IsBroken()) {
                entry->Suspend();
                entry->Deactivate();
                entry.reset();
            }
        }
    }
}

} // namespace game
