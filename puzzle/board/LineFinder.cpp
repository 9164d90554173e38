#include "puzzle/board/LineFinder.h"

namespace puzzle {

namespace {

// Counts the gems of the start cell's colour from (col, row) onwards in one direction and marks
// them when they form a line.
void MarkRun(const BoardCells& board, RemoveMarks& marks, int col, int row, int stepCol, int stepRow)
{
    const std::int8_t colour = board[CellIndex(col, row)];
    if (colour == kEmpty)
        return;
    int length = 0;
    while (IsOnBoard(col + length * stepCol, row + length * stepRow)
        && board[CellIndex(col + length * stepCol, row + length * stepRow)] == colour)
        ++length;
    if (length < kMinLineLength)
        return;
    for (int k = 0; k < length; ++k)
        marks[CellIndex(col + k * stepCol, row + k * stepRow)] = 1;
}

} // namespace

void MarkLines(const BoardCells& board, RemoveMarks& marks)
{
    // A line of five can only start within the first five cells of its direction.
    constexpr int kLastStart = kBoardSize - kMinLineLength;
    for (int row = 0; row < kBoardSize; ++row)
        for (int col = 0; col <= kLastStart; ++col)
            MarkRun(board, marks, col, row, 1, 0);
    for (int row = 0; row <= kLastStart; ++row)
        for (int col = 0; col < kBoardSize; ++col)
            MarkRun(board, marks, col, row, 0, 1);
    for (int row = 0; row <= kLastStart; ++row)
        for (int col = 0; col <= kLastStart; ++col)
            MarkRun(board, marks, col, row, 1, 1);
    for (int row = kBoardSize - 1; row >= kMinLineLength - 1; --row)
        for (int col = 0; col <= kLastStart; ++col)
            MarkRun(board, marks, col, row, 1, -1);
}

} // namespace puzzle
