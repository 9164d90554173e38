#pragma once

#include <array>
#include <cstdint>

namespace puzzle {

// The board is 9 x 9 cells, stored row-major: index = row * 9 + column.
inline constexpr int kBoardSize = 9;
inline constexpr int kCellCount = kBoardSize * kBoardSize;
// Gem colours are 1..7; 0 marks an empty cell.
inline constexpr int kColourCount = 7;
inline constexpr std::int8_t kEmpty = 0;

// A cell as the board's lists keep it: x is the column, y the row.
struct BoardPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

// One signed byte per cell: 0 empty, 1..7 a gem colour.
using BoardCells = std::array<std::int8_t, kCellCount>;

// The steps from a cell to its four neighbours: north, south, west, east. Path finding tries them
// in this order, which decides which of several equal paths is taken.
inline constexpr int kStepCol[4] = { 0, 0, -1, 1 };
inline constexpr int kStepRow[4] = { -1, 1, 0, 0 };

constexpr int CellIndex(int column, int row)
{
    return row * kBoardSize + column;
}
constexpr int CellIndex(BoardPoint point)
{
    return CellIndex(point.x, point.y);
}
constexpr BoardPoint CellPoint(int index)
{
    return { index % kBoardSize, index / kBoardSize };
}
constexpr bool IsOnBoard(int column, int row)
{
    return column >= 0 && column < kBoardSize && row >= 0 && row < kBoardSize;
}
constexpr bool IsGemColour(int value)
{
    return value >= 1 && value <= kColourCount;
}

} // namespace puzzle
