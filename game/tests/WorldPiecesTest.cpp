/*
 * Checks that pieces given by cell number end up as real tiles and walls in the shared cell grid,
 * can be read back, and return to the shared tile pool when cleared. Bad kinds and cells outside
 * the maze are tried as well.
 */
#include "game/world/WorldPieces.h"

#include "engine/testing/TestPlatform.h"
#include "game/maze/Maze.h"
#include "game/world/CellGrid.h"
#include "game/world/TilePool.h"
#include "game/world/Wall.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct WorldPiecesTest : ::testing::Test {
    WorldPiecesTest()
    {
        // The size is set after pieces was built with the maze, so it must be read when a piece is
        // placed. 12 by 12 makes 144 cells: 13 is column 1, row 1, and 144 is the first number
        // outside.
        maze.SetWidth(12);
        maze.SetHeight(12);
    }
    engine::test::TestPlatform env;
    Maze maze;
    WorldPieces pieces { maze };
};

TEST_F(WorldPiecesTest, LoadingMakesRealTilesAndWallsInTheGrids)
{
    pieces.PrepareTile(13, "FLOOR1.x");
    pieces.SetTileKind(13, 0x15);
    EXPECT_TRUE(pieces.PlaceWall(WallGrid::B, 13, 133, 4));
    EXPECT_TRUE(pieces.PlaceWall(WallGrid::A, 13, 1, 0));
    EXPECT_TRUE(pieces.PlacePowerUp(13, 0x2831));
    EXPECT_EQ(TheCellGrid.Width(), 12u);
    ASSERT_NE(TheCellGrid.GetTile(1, 1), nullptr);
    EXPECT_EQ(TheCellGrid.GetTile(1, 1)->kind, Tile::kSlippery);
    const Wall* portal = TheCellGrid.WallBAt(13);
    ASSERT_NE(portal, nullptr);
    EXPECT_TRUE(portal->IsKindOf(WallB::kClassId));
    // The row edge of row 1 is at 10 + 9.5, the middle of column 1 at 10 + 4.5.
    EXPECT_EQ(portal->position, (std::array<float, 3> { 19.5f, 14.5f, 0.0f }));
    EXPECT_EQ(portal->angles[0], 128);
    const CellPieces cell = pieces.GetCell(13);
    EXPECT_EQ(cell.floor, 0x15);
    EXPECT_EQ(cell.item, 0x2831);
    EXPECT_EQ(cell.wallBKind, 133);
    EXPECT_EQ(cell.wallBPortal, 4);
    EXPECT_EQ(cell.wallAKind, 1);
}

TEST_F(WorldPiecesTest, DamagedKindsAndCellsOutsideTheMazeMakeNothing)
{
    // A good wall goes in first, so the failed placement must also empty the edge.
    EXPECT_TRUE(pieces.PlaceWall(WallGrid::A, 5, 2, 0));
    EXPECT_FALSE(pieces.PlaceWall(WallGrid::A, 5, 99, 0));
    EXPECT_EQ(TheCellGrid.WallAAt(5), nullptr) << "a damaged kind leaves the edge empty";
    EXPECT_FALSE(pieces.PlaceWall(WallGrid::B, 144, 1, 0));
    pieces.PrepareTile(144, "FLOOR1.x");
    EXPECT_EQ(pieces.TileAt(144), nullptr);
    EXPECT_FALSE(pieces.PlacePowerUp(3, 0x2835));
}

TEST_F(WorldPiecesTest, TilesGoBackToThePoolAndAreTakenFirst)
{
    pieces.PrepareTile(0, "FLOOR1.x");
    Tile* first = pieces.TileAt(0);
    // Claimed before it is cleared, so that the reset on reuse shows.
    first->SetOwnerColor(3);
    pieces.Clear();
    EXPECT_EQ(TheCellGrid.GetTile(0, 0), nullptr);
    EXPECT_EQ(TheTilePool.Count(), 1u);
    pieces.PrepareTile(7, "FLOOR1.x");
    EXPECT_EQ(pieces.TileAt(7), first);
    EXPECT_EQ(first->GetOwnerColor(), 8u) << "a reused tile is unclaimed again";
    EXPECT_EQ(TheTilePool.Count(), 0u);
}

} // namespace
} // namespace game
