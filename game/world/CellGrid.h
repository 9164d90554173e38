#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace game {

class Tile;
class Wall;
class WallA;
class WallB;

// The side of a cell: -1 next row (heading 0), -2 previous row (128), 2 next column (64), 1 previous
// column (192), 0 none. Negative codes are row edges (grid B), positive codes column edges (grid A).
using SideCode = int;

// The maze's cells (column c, row r, index r x width + c; at most 16 x 16) and what stands on
// them: the floor tile of each cell and the wall piece of each edge. Grid B entry i holds the piece
// between cell i and the next row, grid A entry i the piece between cell i and the next column.
// One cell is 10 units: row r is the x index, column c the y index. Every index that reaches a grid
// is checked against the maze's size, so no query or change reads or writes outside it.
class CellGrid {
public:
    static constexpr std::size_t kMaxCells = 256;
    static constexpr std::uint32_t kMaxSide = 16;
    // Sides of the wall mask of a cell.
    static constexpr std::uint8_t kPreviousRow = 0x01;
    static constexpr std::uint8_t kPreviousColumn = 0x02;
    static constexpr std::uint8_t kNextRow = 0x04;
    static constexpr std::uint8_t kNextColumn = 0x08;

    CellGrid();
    ~CellGrid();
    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;

    // A size beyond 16 x 16 is refused (false) and the grid keeps its size.
    bool SetSize(std::uint32_t width, std::uint32_t height);
    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    std::uint32_t CellCount() const { return width_ * height_; }
    bool IsCell(std::int64_t column, std::int64_t row) const
    {
        return column >= 0 && row >= 0 && column < width_ && row < height_;
    }

    static std::int32_t ColumnFromY(float y);
    static std::int32_t RowFromX(float x);
    static std::int32_t ColumnSlotFromY(float y);
    static std::int32_t RowSlotFromX(float x);

    // The tile of a cell; null outside the maze or where none is set. The grid does not own tiles.
    Tile* GetTile(std::uint32_t column, std::uint32_t row) const;
    Tile* TileAt(std::size_t index) const { return index < CellCount() ? tiles_[index] : nullptr; }
    void SetTile(std::size_t index, Tile* tile);

    // The wall pieces, owned by the grid.
    Wall* WallAAt(std::size_t index) const { return index < CellCount() ? wallsA_[index].get() : nullptr; }
    Wall* WallBAt(std::size_t index) const { return index < CellCount() ? wallsB_[index].get() : nullptr; }
    // Takes a piece out of its grid, handing it back to the caller; null when the entry is empty.
    std::unique_ptr<Wall> TakeWallA(std::size_t index);
    std::unique_ptr<Wall> TakeWallB(std::size_t index);
    // Deletes every wall piece and forgets every tile.
    void Clear();

    SideCode GetSideCode(std::uint32_t column, std::uint32_t row, std::uint32_t heading, std::uint32_t tolerance) const;
    Wall* GetWallOnSide(std::uint32_t column, std::uint32_t row, std::uint32_t heading) const;
    // Positions the piece on the side of the cell and keeps it in its grid (a piece already there
    // is deleted); false, with the piece deleted, when that edge lies outside the maze.
    bool PlaceWall(std::uint32_t column, std::uint32_t row, std::unique_ptr<Wall> wall, SideCode side);
    bool HasWallOfSameClass(std::int64_t column, std::int64_t row, const Wall& wall) const;
    bool IsBeyondBlocked(std::uint32_t column, std::uint32_t row, SideCode side, const Wall& wall) const;
    // Moves the piece's entry from the cell of its position to the cell; false when either lies
    // outside the maze or the piece is not in its grid there.
    bool MoveWallEntry(std::uint32_t column, std::uint32_t row, const Wall& wall);
    std::uint8_t GetCellWallMask(
        std::uint32_t column, std::uint32_t row, bool edgeBlocks, bool falseWallsBlock, bool portalsBlock) const;
    // Whether a character standing at (x, y) would be stopped by the walls as they stand: the
    // edges of its cell it is close to and the wall ends at the cell's corners, every neighbour
    // looked at only inside the maze. False walls and portal entrances let it through. A pure
    // query: nothing is played, touched or moved.
    bool IsBlockedAt(float x, float y) const;

    // Updates every wall piece, cell by cell (grid B before grid A), and deletes the pieces whose
    // BREAK has ended.
    void UpdateWalls();

private:
    std::unique_ptr<Wall>* EntryOf(const Wall& wall, std::size_t index);

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::array<Tile*, kMaxCells> tiles_ {};
    std::array<std::unique_ptr<Wall>, kMaxCells> wallsA_;
    std::array<std::unique_ptr<Wall>, kMaxCells> wallsB_;
};

// The grids of the maze being played.
extern CellGrid TheCellGrid;

} // namespace game
