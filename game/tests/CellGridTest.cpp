/*
 * Pins down how the grid turns points, headings and sides into cells and wall entries, and how it
 * behaves at its borders. Walls lie in two arrays, B for edges between rows and A for edges
 * between columns, both indexed by row * width + column. An entry belongs to the cell before the
 * edge, so a cell's previous side is looked up in its neighbour's entry. Most tests use an 8 x 8
 * grid, and the parameterised suite repeats the border checks at other sizes.
 */
#include "game/world/CellGrid.h"

#include "engine/testing/TestPlatform.h"
#include "game/files/WallKinds.h"
#include "game/world/Wall.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct CellGridTest : ::testing::Test {
    explicit CellGridTest(std::uint32_t side = 8) { grid.SetSize(side, side); }
    // Side -1 is the edge towards the next row, so the wall lands in the cell's own entry.
    void PutB(std::uint32_t c, std::uint32_t r, std::uint16_t kind = kPlainWall)
    {
        ASSERT_TRUE(grid.PlaceWall(c, r, CreateWallB(kind), -1));
    }
    // Side 2 is the edge towards the next column, again the cell's own entry.
    void PutA(std::uint32_t c, std::uint32_t r, std::uint16_t kind = kPlainWall)
    {
        ASSERT_TRUE(grid.PlaceWall(c, r, CreateWallA(kind), 2));
    }
    engine::test::TestPlatform env;
    CellGrid grid;
};

TEST(CellGridCoordinates, CellsAndSlotsOfPoints)
{
    EXPECT_EQ(CellGrid::RowFromX(54.5f), 5);
    EXPECT_EQ(CellGrid::ColumnFromY(24.5f), 2);
    // Cells are ten units wide but begin half a unit early: 9.4 is still row 0, while 9.5 is row
    // 1. The centre of row 5 is therefore 54.5.
    EXPECT_EQ(CellGrid::RowFromX(9.4f), 0);
    EXPECT_EQ(CellGrid::RowFromX(9.5f), 1);
    EXPECT_EQ(CellGrid::RowSlotFromX(54.5f), 2);
    EXPECT_EQ(CellGrid::ColumnSlotFromY(18.0f), 4);
}

TEST_F(CellGridTest, SideCodesByHeadingAndTolerance)
{
    // A full turn is 256 steps: 0 faces the next row (-1), 64 the next column (2), 128 the
    // previous row (-2) and 192 the previous column (1). The tolerance is the distance allowed to
    // either side. With 0x20, heading 32 still counts as 0 and 33 already as 64; with 0x10,
    // heading 40 is 40 steps from one and 24 from the other, so the result is 0.
    struct Case {
        std::uint32_t c, r, heading, tolerance;
        SideCode side;
    };
    const Case cases[] = {
        { 3, 3, 0, 0x20, -1 },
        { 3, 3, 32, 0x20, -1 },
        { 3, 3, 33, 0x20, 2 },
        { 3, 3, 96, 0x20, 2 },
        { 3, 3, 97, 0x20, -2 },
        { 3, 3, 192, 0x20, 1 },
        { 3, 3, 225, 0x20, -1 },
        { 3, 3, 40, 0x10, 0 },
        { 3, 3, 256 + 64, 0x10, 2 },
        { 3, 7, 0, 0x20, 0 }, // the last row has no next row
        { 3, 0, 128, 0x20, 0 },
        { 7, 3, 64, 0x20, 0 },
        { 0, 3, 192, 0x20, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.GetSideCode(c.c, c.r, c.heading, c.tolerance), c.side)
            << c.c << "," << c.r << " heading " << c.heading;
}

TEST_F(CellGridTest, PlaceWallPositionsAndEntries)
{
    struct Case {
        bool gridB;
        SideCode side;
        float x, y;
        std::size_t entry;
    };
    // For column 2, row 3, the next-row edge is at x = 3 * 10 + 9.5 = 39.5 and uses entry 26. The
    // previous-row edge is ten units lower and uses entry 18, which belongs to row 2. The A walls
    // do the same along y with columns.
    const Case cases[] = {
        { true, -1, 39.5f, 24.5f, 3 * 8 + 2 },
        { true, -2, 29.5f, 24.5f, 2 * 8 + 2 },
        { false, 2, 34.5f, 29.5f, 3 * 8 + 2 },
        { false, 1, 34.5f, 19.5f, 3 * 8 + 1 },
    };
    for (const Case& c : cases) {
        grid.Clear();
        std::unique_ptr<Wall> wall;
        if (c.gridB)
            wall = CreateWallB(kPlainWall);
        else
            wall = CreateWallA(kPlainWall);
        // The raw pointer is taken before the move; the grid owns the wall afterwards, and the
        // pointer is used to compare position and entry.
        Wall* placed = wall.get();
        ASSERT_TRUE(grid.PlaceWall(2, 3, std::move(wall), c.side));
        EXPECT_EQ(placed->position, (std::array<float, 3> { c.x, c.y, 0.0f })) << c.side;
        EXPECT_EQ(c.gridB ? grid.WallBAt(c.entry) : grid.WallAAt(c.entry), placed) << c.side;
    }
    // These edges would need an entry in row -1 or column -1, which the arrays do not have.
    EXPECT_FALSE(grid.PlaceWall(2, 0, CreateWallB(kPlainWall), -2)) << "no edge before the first row";
    EXPECT_FALSE(grid.PlaceWall(0, 2, CreateWallA(kPlainWall), 1)) << "no edge before the first column";
    EXPECT_FALSE(grid.PlaceWall(8, 0, CreateWallA(kPlainWall), 2)) << "no ninth column";
}

TEST_F(CellGridTest, WallOnSideStaysInsideTheGrid)
{
    PutB(0, 0);
    PutA(0, 0);
    PutB(2, 2);
    EXPECT_EQ(grid.GetWallOnSide(0, 0, 0), grid.WallBAt(0));
    EXPECT_EQ(grid.GetWallOnSide(0, 0, 64), grid.WallAAt(0));
    // Looking back from row 3 finds the wall stored with row 2, the same piece that row 2 sees
    // ahead.
    EXPECT_EQ(grid.GetWallOnSide(2, 3, 128), grid.WallBAt(2 * 8 + 2));
    EXPECT_EQ(grid.GetWallOnSide(1, 0, 192), grid.WallAAt(0));
    // Column 0's previous column would be the last cell of the previous row.
    PutA(7, 0);
    // Without a column check, row 1, column 0 would look at entry 8 - 1 = 7, where the wall of row
    // 0, column 7 has just been put.
    EXPECT_EQ(grid.GetWallOnSide(0, 1, 192), nullptr);
    EXPECT_EQ(grid.GetWallOnSide(0, 0, 128), nullptr);
    EXPECT_EQ(grid.GetWallOnSide(8, 0, 0), nullptr);
}

TEST_F(CellGridTest, BeyondBlockedByTheEdgeOrTheNextEntry)
{
    PutB(2, 5);
    const Wall& wall = *grid.WallBAt(5 * 8 + 2);
    // Beyond the next-row edge of row 5 lies entry row 6, which is empty.
    EXPECT_FALSE(grid.IsBeyondBlocked(2, 5, -1, wall));
    EXPECT_TRUE(grid.IsBeyondBlocked(2, 7, -1, wall));
    PutB(2, 7);
    EXPECT_TRUE(grid.IsBeyondBlocked(2, 6, -1, wall)) << "decided by the last row's entry";
    // Going backwards, the edge beyond is two entries back: row 1 leads to row -1, outside the
    // grid, while row 4 leads to row 2, which is empty.
    EXPECT_TRUE(grid.IsBeyondBlocked(2, 1, -2, wall));
    EXPECT_FALSE(grid.IsBeyondBlocked(2, 4, -2, wall));
    EXPECT_TRUE(grid.IsBeyondBlocked(1, 3, 1, wall));
    EXPECT_TRUE(grid.IsBeyondBlocked(7, 3, 2, wall));
    EXPECT_FALSE(grid.IsBeyondBlocked(3, 3, 0, wall));
}

TEST_F(CellGridTest, MoveWallEntryFollowsThePiece)
{
    PutB(2, 3);
    Wall* wall = grid.WallBAt(3 * 8 + 2);
    ASSERT_TRUE(grid.MoveWallEntry(2, 4, *wall));
    EXPECT_EQ(grid.WallBAt(3 * 8 + 2), nullptr);
    // The same piece moves from entry 26 to entry 34 and its old entry is emptied, so it is never
    // found in two places. Row 8 does not exist and is refused.
    EXPECT_EQ(grid.WallBAt(4 * 8 + 2), wall);
    EXPECT_FALSE(grid.MoveWallEntry(2, 8, *wall));
}

TEST_F(CellGridTest, WallMaskAtTheEdgesAndForPortals)
{
    EXPECT_EQ(grid.GetCellWallMask(0, 0, false, false, false), 0);
    // The first flag makes the maze's border count as walls, even though no piece stands there.
    EXPECT_EQ(grid.GetCellWallMask(0, 0, true, false, false), CellGrid::kPreviousRow | CellGrid::kPreviousColumn);
    EXPECT_EQ(grid.GetCellWallMask(7, 7, true, false, false), CellGrid::kNextRow | CellGrid::kNextColumn);
    PutB(3, 3, 133);
    PutB(4, 3, 132);
    EXPECT_EQ(grid.GetCellWallMask(3, 3, false, false, false), CellGrid::kNextRow);
    // Kind 132 is left out when seen from its own cell unless the last flag is set, yet the cell
    // on the other side reports it without the flag.
    EXPECT_EQ(grid.GetCellWallMask(4, 3, false, false, false), 0);
    EXPECT_EQ(grid.GetCellWallMask(4, 3, false, false, true), CellGrid::kNextRow);
    EXPECT_EQ(grid.GetCellWallMask(4, 4, false, false, false), CellGrid::kPreviousRow);
    PutA(5, 5, kFalseWall);
    EXPECT_EQ(grid.GetCellWallMask(5, 5, false, false, false), 0);
    // A false wall appears in the mask only when the second flag asks for it.
    EXPECT_EQ(grid.GetCellWallMask(5, 5, false, true, false), CellGrid::kNextColumn);
}

// Row limits follow the height and column limits the width in a maze that is not square.
TEST_F(CellGridTest, RowsFollowTheHeightAndColumnsTheWidth)
{
    // Unequal sides expose swapped limits: column 11 is valid with width 12 but would be outside a
    // height of 8.
    ASSERT_TRUE(grid.SetSize(12, 8));
    EXPECT_EQ(grid.GetSideCode(11, 7, 64, 0x20), 0);
    EXPECT_EQ(grid.GetSideCode(10, 7, 64, 0x20), 2);
    EXPECT_EQ(grid.GetSideCode(10, 7, 0, 0x20), 0);
    EXPECT_EQ(grid.GetTile(11, 7), nullptr);
    EXPECT_EQ(grid.GetCellWallMask(11, 7, true, false, false), CellGrid::kNextRow | CellGrid::kNextColumn);
    EXPECT_EQ(grid.GetCellWallMask(0, 8, true, false, false), 0) << "outside the maze";
    EXPECT_FALSE(grid.SetSize(17, 16));
    // A refused size leaves the earlier dimensions in place.
    EXPECT_EQ(grid.Width(), 12u);
}

struct EdgeCase {
    std::uint32_t side;
};
class CellGridEdges : public CellGridTest, public ::testing::WithParamInterface<std::uint32_t> {
public:
    CellGridEdges()
        : CellGridTest(GetParam())
    {
    }
};

// Every cell of every edge, with a wall on every edge of the grid: queries answer from inside the
// maze only, and a character at any corner of an edge cell is judged without reaching outside.
TEST_P(CellGridEdges, QueriesAtEveryEdgeCellStayInside)
{
    const std::uint32_t n = GetParam();
    // Walls can be placed on the far side of the last row and column only; the near side of row 0
    // and column 0 has no entry, so the previous bits are expected to stay 0.
    for (std::uint32_t i = 0; i < n; ++i) {
        PutB(i, n - 1);
        PutA(n - 1, i);
    }
    for (std::uint32_t c = 0; c < n; ++c) {
        for (std::uint32_t r = 0; r < n; ++r) {
            // Inner cells are skipped; what remains has at least one side on the border.
            if (c != 0 && r != 0 && c != n - 1 && r != n - 1)
                continue;
            const std::uint8_t mask = grid.GetCellWallMask(c, r, false, false, false);
            EXPECT_EQ((mask & CellGrid::kNextRow) != 0, r == n - 1) << c << "," << r;
            EXPECT_EQ((mask & CellGrid::kNextColumn) != 0, c == n - 1) << c << "," << r;
            EXPECT_EQ(mask & (CellGrid::kPreviousRow | CellGrid::kPreviousColumn), 0) << c << "," << r;
            // The results are not compared; the calls cover sixteen directions to exercise the
            // lookups at the border.
            for (std::uint32_t heading = 0; heading < 256; heading += 16)
                grid.GetWallOnSide(c, r, heading);
            for (const float dx : { 0.5f, 4.5f, 8.5f })
                for (const float dy : { 0.5f, 4.5f, 8.5f }) {
                    const float x = 10.0f * static_cast<float>(r) + dx;
                    const float y = 10.0f * static_cast<float>(c) + dy;
                    // With n = 8 the outer wall is at 79.5. An offset of 8.5 in the last row gives
                    // 78.5, one unit away and blocked, while 4.5 gives 74.5, five units away and
                    // free.
                    const bool nearOuterWall = (r == n - 1 && dx > 6) || (c == n - 1 && dy > 6);
                    EXPECT_EQ(grid.IsBlockedAt(x, y), nearOuterWall) << x << "," << y;
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MazeSizes, CellGridEdges, ::testing::Values(8u, 12u, 16u));

TEST_F(CellGridTest, BlockedNearWallsAndCornersNotByFalseWallsOrOpenPortals)
{
    // This wall stands at x = 39.5, so 38.0 and 41.0 are both 1.5 units from it, and 34.5 is 5
    // units away.
    PutB(3, 3);
    EXPECT_TRUE(grid.IsBlockedAt(38.0f, 34.5f)) << "close to the next-row wall";
    EXPECT_FALSE(grid.IsBlockedAt(34.5f, 34.5f));
    EXPECT_TRUE(grid.IsBlockedAt(41.0f, 34.5f)) << "close to it from the other side";
    // The end of the wall of the neighbouring column reaches into this cell's corner.
    EXPECT_TRUE(grid.IsBlockedAt(38.0f, 41.0f));
    EXPECT_FALSE(grid.IsBlockedAt(34.5f, 41.0f));
    // The false wall is at x = 59.5, and a point 1.5 units from it is still free.
    PutB(5, 5, kFalseWall);
    EXPECT_FALSE(grid.IsBlockedAt(58.0f, 54.5f));
    // The piece stands at x = 19.5 and the two points lie 1.5 units to either side, so the
    // different answers come from the direction of approach and not from the distance.
    PutB(1, 1, 132);
    EXPECT_FALSE(grid.IsBlockedAt(18.0f, 14.5f)) << "an entrance in line with its opening";
    EXPECT_TRUE(grid.IsBlockedAt(21.0f, 14.5f)) << "the back of the entrance";
}

} // namespace
} // namespace game
