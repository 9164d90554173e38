/*
 * Builds small boards from straight runs of gems, lets MarkLines fill a separate array of marks,
 * and compares the number of marked cells with a count worked out by hand. The cases cover four
 * directions, runs that touch the board's edges, runs that are too short or broken, and crossing
 * lines. A second test checks that marks already set stay set.
 */
#include "puzzle/board/LineFinder.h"

#include <gtest/gtest.h>
#include <vector>

namespace puzzle {
namespace {

struct GemRun {
    int col;
    int row;
    int stepCol;
    int stepRow;
    int length;
    std::int8_t colour;
};

struct LineCase {
    const char* name;
    std::vector<GemRun> runs;
    // A cell shared by two runs counts once: a row and a column of five crossing at (4, 4) give 5
    // + 5 - 1 = 9.
    int marked; // cells marked in all
};

const LineCase kCases[] = {
    { "row of five", { { 2, 3, 1, 0, 5, 1 } }, 5 },
    { "row of five ending at the right edge", { { 4, 8, 1, 0, 5, 2 } }, 5 },
    { "column of five", { { 6, 0, 0, 1, 5, 3 } }, 5 },
    { "column of five ending at the bottom", { { 0, 4, 0, 1, 5, 3 } }, 5 },
    { "diagonal of five from the corner", { { 0, 0, 1, 1, 5, 4 } }, 5 },
    { "diagonal of five into the far corner", { { 4, 4, 1, 1, 5, 4 } }, 5 },
    { "diagonal of five off the main one", { { 4, 0, 1, 1, 5, 6 } }, 5 },
    { "anti-diagonal of five from the bottom-left corner", { { 0, 8, 1, -1, 5, 5 } }, 5 },
    { "anti-diagonal of five into the top-right corner", { { 4, 4, 1, -1, 5, 5 } }, 5 },
    { "anti-diagonal of five in the middle", { { 2, 6, 1, -1, 5, 7 } }, 5 },
    { "four in a row is no line", { { 0, 0, 1, 0, 4, 1 } }, 0 },
    { "four on a diagonal is no line", { { 1, 1, 1, 1, 4, 1 } }, 0 },
    { "five broken by another colour", { { 0, 2, 1, 0, 2, 1 }, { 2, 2, 1, 0, 1, 2 }, { 3, 2, 1, 0, 3, 1 } }, 0 },
    { "row of six", { { 1, 5, 1, 0, 6, 3 } }, 6 },
    { "row of nine", { { 0, 4, 1, 0, 9, 2 } }, 9 },
    { "column of seven", { { 3, 1, 0, 1, 7, 6 } }, 7 },
    { "row and column of five sharing one gem", { { 2, 4, 1, 0, 5, 1 }, { 4, 2, 0, 1, 5, 1 } }, 9 },
    { "diagonal and anti-diagonal crossing", { { 0, 0, 1, 1, 5, 2 }, { 0, 4, 1, -1, 5, 2 } }, 9 },
    { "two separate lines of different colours", { { 0, 0, 1, 0, 5, 1 }, { 0, 8, 1, 0, 6, 7 } }, 11 },
};

TEST(LineFinder, MarksRunsOfFiveAndMoreInEveryDirection)
{
    for (const LineCase& c : kCases) {
        SCOPED_TRACE(c.name);
        BoardCells board {};

        // Runs are laid down in order, so a later run overwrites the colour of an earlier one
        // where they meet.
        for (const GemRun& run : c.runs)
            for (int k = 0; k < run.length; ++k)
                board[CellIndex(run.col + k * run.stepCol, run.row + k * run.stepRow)] = run.colour;
        RemoveMarks marks {};
        MarkLines(board, marks);
        int marked = 0;
        for (int cell = 0; cell < kCellCount; ++cell) {
            if (marks[cell] == 0)
                continue;
            ++marked;
            EXPECT_NE(board[cell], 0) << "an empty cell was marked";
        }
        EXPECT_EQ(marked, c.marked);
    }
}

TEST(LineFinder, KeepsEarlierMarks)
{
    // With no gems on the board, MarkLines has no reason to set cell 40 itself, so the 1 read back
    // must be the mark placed beforehand.
    BoardCells board {};
    RemoveMarks marks {};
    marks[40] = 1;
    MarkLines(board, marks);
    EXPECT_EQ(marks[40], 1);
}

} // namespace
} // namespace puzzle
