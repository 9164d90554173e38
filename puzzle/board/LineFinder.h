#pragma once

#include "puzzle/board/BoardGeometry.h"

#include <array>
#include <cstdint>

namespace puzzle {

inline constexpr int kMinLineLength = 5;

// Per-cell marks: non-zero while the cell's gem belongs to a completed line.
using RemoveMarks = std::array<std::int32_t, kCellCount>;

// Sets the mark of every cell in a run of five or more equal gems along a row, a column, a
// diagonal (row and column rising together) or an anti-diagonal (row falling as the column
// rises). Marks already set stay set; cells of crossing runs are simply marked again.
void MarkLines(const BoardCells& board, RemoveMarks& marks);

} // namespace puzzle
