/*
 * Checks FindPath on boards drawn as text, where each character becomes a blocked or free cell of
 * the grid. The first test compares whole paths, so it fixes the choice between equally short
 * routes as well as the length. The second follows one long corridor and checks each step by rule
 * instead of against a list.
 */
#include "puzzle/board/PathFinder.h"

#include <gtest/gtest.h>
#include <vector>

namespace puzzle {
namespace {

// Boards as nine rows: 'S' the gem that moves, 'T' the empty target, '#' another gem, '.' empty.
struct PathCase {
    const char* name;
    const char* rows[9];
    // Points are { column, row }, the reverse of the rows[row][col] lookup, and a path includes
    // both the source and the target.
    std::vector<BoardPoint> expected; // empty: no path
};

// Where routes tie, the expected list depends on the order in which the search tries directions,
// so changing that order breaks a case even if the length stays right. The last board holds only
// if steps are never diagonal: its gems touch at their corners, and a diagonal step would slip
// between them.
const PathCase kPathCases[] = {
    { "adjacent cells give source and target only",
        { "ST.......", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
            "........." },
        { { 0, 0 }, { 1, 0 } } },
    { "straight run along a row",
        { "S..T.....", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
            "........." },
        { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } } },
    { "of two equal paths the eastward step wins over the southward one",
        { "S........", ".T.......", ".........", ".........", ".........", ".........", ".........", ".........",
            "........." },
        { { 0, 0 }, { 1, 0 }, { 1, 1 } } },
    { "around a wall, two corners",
        { "S#T......", ".#.......", ".........", ".........", ".........", ".........", ".........", ".........",
            "........." },
        { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 }, { 2, 1 }, { 2, 0 } } },
    { "a winding corridor through the whole width twice",
        { "S........", "########.", ".........", ".########", "T........", "########.", "#........", "#.#####.#",
            "#########" },
        { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 6, 0 }, { 7, 0 }, { 8, 0 }, { 8, 1 }, { 8, 2 },
            { 7, 2 }, { 6, 2 }, { 5, 2 }, { 4, 2 }, { 3, 2 }, { 2, 2 }, { 1, 2 }, { 0, 2 }, { 0, 3 }, { 0, 4 } } },
    { "target walled in on four sides",
        { "S........", ".........", ".........", "....#....", "...#T#...", "....#....", ".........", ".........",
            "........." },
        {} },
    { "source walled in against the corner",
        { "S#.......", "#........", ".........", ".........", ".........", "....T....", ".........", ".........",
            "........." },
        {} },
    { "target in the far corner behind a full diagonal of gems",
        { "S.......#", ".......#.", "......#..", ".....#...", "....#....", "...#.....", "..#......", ".#.......",
            "#.......T" },
        {} },
};

TEST(PathFinder, FindsTheFixedPathOrNone)
{
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.name);
        PathGrid grid {};
        BoardPoint source;
        BoardPoint target;
        for (int row = 0; row < kBoardSize; ++row)
            for (int col = 0; col < kBoardSize; ++col) {
                const char ch = c.rows[row][col];
                // The source cell is marked as taken because the moving gem still stands there;
                // FindPath has to start from a blocked cell.
                grid[CellIndex(col, row)] = (ch == 'S' || ch == '#') ? 1 : 0;
                if (ch == 'S')
                    source = { col, row };
                if (ch == 'T')
                    target = { col, row };
            }
        std::vector<BoardPoint> path { { 7, 7 } }; // stale content must not survive
        const bool found = FindPath(grid, source.x, source.y, target.x, target.y, path);
        EXPECT_EQ(found, !c.expected.empty());
        // When no path exists, the expected list is empty, so the stale point must be cleared on
        // failure too.
        EXPECT_EQ(path, c.expected);
    }
}

TEST(PathFinder, EveryStepOfALongPathIsAFreeNeighbour)
{
    // A spiral of gems leaves one long corridor from the centre to the corner.
    const char* rows[9] = { "T........", "########.", "#........", "#.#####.#", "#.#S..#.#", "#.###.#.#", "#.....#.#",
        "#######.#", "#########" };
    PathGrid grid {};
    BoardCells occupied {};
    for (int row = 0; row < kBoardSize; ++row)
        for (int col = 0; col < kBoardSize; ++col) {
            const char ch = rows[row][col];
            // Both arrays get the same value, but only `grid` is handed to the search; the checks
            // below read `occupied`, which does not depend on what happens to `grid`.
            occupied[CellIndex(col, row)] = grid[CellIndex(col, row)] = (ch == 'S' || ch == '#') ? 1 : 0;
        }
    std::vector<BoardPoint> path;
    // The coordinates are written out by hand and must match the S and T in the drawing, which
    // this loop does not look up.
    ASSERT_TRUE(FindPath(grid, 3, 4, 0, 0, path));
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front(), (BoardPoint { 3, 4 }));
    EXPECT_EQ(path.back(), (BoardPoint { 0, 0 }));
    // Starting at 1 leaves out the source, which is occupied by the moving gem itself.
    for (std::size_t i = 1; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        // A sum of 1 allows only a step to a side neighbour; a diagonal step gives 2 and a
        // repeated cell gives 0.
        EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1);
        EXPECT_EQ(occupied[CellIndex(path[i])], 0);
    }
}

} // namespace
} // namespace puzzle
