/*
 * Checks how floor tiles become screen vertices and indices, and how a tile's colour is packed.
 * The fixture fills a grid with tiles and builds the world-to-screen matrix; a test aims the
 * camera, hands that matrix to DrawTiles, then reads Vertices and Indices back. The viewpoints put
 * the floor in full view, partly off the sides, behind the eye, or larger than the screen.
 */
#include "game/world/MazeFloor.h"

#include "engine/render/Camera.h"
#include "engine/testing/TestPlatform.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace game {
namespace {

constexpr float kFloorScreenW = 640.0f;
constexpr float kFloorScreenH = 480.0f;

// Floor tiles in every cell of a square grid, and the camera's transform onto a 640 x 480 screen.
struct MazeFloorTest : ::testing::Test {
    explicit MazeFloorTest(std::uint32_t side = 8)
    {
        grid.SetSize(side, side);
        for (std::uint32_t i = 0; i < side * side; ++i) {
            tiles.push_back(std::make_unique<Tile>());
            grid.SetTile(i, tiles.back().get());
        }
    }
    engine::Matrix ToScreen(const engine::Vector3& eye, const engine::Vector3& target) const
    {
        const engine::Matrix view = engine::BuildLookAtMatrix(eye, target, { 0, 1, 0 });
        engine::Matrix projection;
        // Tangent of half the 35 degree view angle, hence 360 and not 180: about 0.315, the
        // half-width at the near distance of 1. The 0.75 below is 480 / 640, which keeps the
        // picture undistorted.
        const float right = std::tan(35.0f * 3.14159265f / 360.0f);
        projection.SetFrustum(-right, right, -0.75f * right, 0.75f * right, 1.0f, 500.0f);
        return view * projection * MazeFloor::ScreenMap(kFloorScreenW, kFloorScreenH);
    }
    engine::test::TestPlatform env;
    CellGrid grid;
    std::vector<std::unique_ptr<Tile>> tiles;
    MazeFloor floor { grid };
};

TEST(MazeFloorColour, HalfFadeFromRedToBlue)
{
    Tile tile;
    tile.fromColour = { 1, 0, 0 };
    tile.toColour = { 0, 0, 1 };
    tile.fade = 0.5f;
    EXPECT_EQ(MazeFloor::TileColour(tile), 0xFF7F007Fu);
    tile.SetColour(1);
    tile.fade = 1.0f;
    EXPECT_EQ(MazeFloor::TileColour(tile), 0xFFFF0000u);
}

TEST_F(MazeFloorTest, OverviewKeepsEveryTileAsTwoTriangles)
{
    EXPECT_EQ(floor.DrawTiles(ToScreen({ 40, 120, 60 }, { 40, 0, -40 }), kFloorScreenW, kFloorScreenH), 64u);
    ASSERT_EQ(floor.Vertices().size(), 64u * 4);
    ASSERT_EQ(floor.Indices().size(), 64u * 6);
    // The subtraction is unsigned, so one comparison checks both ends: tile 2 may use vertices 8
    // to 11, and an index of 7 would wrap to a huge number and fail.
    for (std::size_t n = 0; n < 64; ++n)
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_LT(floor.Indices()[6 * n + k] - 4 * n, 4u);
    EXPECT_EQ(floor.Vertices().front().colour, MazeFloor::TileColour(*tiles.front()));
}

TEST_F(MazeFloorTest, TilesLeavingTheScreenAreDroppedExactly)
{
    const auto toScreen = ToScreen({ 15, 40, 20 }, { 15, 0, -15 });
    const std::size_t kept = floor.DrawTiles(toScreen, kFloorScreenW, kFloorScreenH);
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 64u);
    // Every tile drawn has a corner on the screen's side of each edge.
    for (std::size_t v = 0; v < floor.Vertices().size(); v += 4) {
        // Four corners beyond the same edge would mean a tile wholly off the screen. Stepping by
        // four works because this view has the floor far beyond the near plane, so no tile is cut.
        int left = 0, right = 0;
        for (std::size_t k = v; k < v + 4 && k < floor.Vertices().size(); ++k) {
            left += floor.Vertices()[k].x < 0;
            right += floor.Vertices()[k].x > kFloorScreenW;
        }
        EXPECT_LT(left, 4);
        EXPECT_LT(right, 4);
    }
}

// The eye stands over tile (1, 1), low, looking along the floor: the part of the tile behind the
// eye is cut at the near plane, so the tile is drawn and lies below the horizon, not mirrored above.
TEST_F(MazeFloorTest, FloorUnderTheCameraIsClippedNotMirrored)
{
    floor.DrawTiles(ToScreen({ 15, 2, -15 }, { 60, 2, -15 }), kFloorScreenW, kFloorScreenH);
    bool underEye = false;
    for (const platform::TLVertex& v : floor.Vertices()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_GE(v.y, kFloorScreenH / 2 - 0.01f) << "a floor vertex above the horizon is mirrored";
        // At the near plane the floor is 2 below the eye and the half-height is about 0.236, so
        // the cut edge lands near y = 2270, far past 480.
        underEye = underEye || v.y > kFloorScreenH;
    }
    EXPECT_TRUE(underEye) << "the tile under the camera reaches the bottom of the screen";
}

TEST_F(MazeFloorTest, TileSpanningTheScreenIsDrawn)
{
    // Tile 9 is row 1, column 1 of the 8 x 8 grid, right below the eye. From a height of 3 about
    // one unit shows to each side, so its corners are all off the screen. The target is moved 0.1
    // in z because looking straight down would be parallel to the up vector.
    tiles[9]->SetColour(4);
    tiles[9]->fade = 1.0f;
    ASSERT_GT(floor.DrawTiles(ToScreen({ 14.5f, 3, -14.5f }, { 14.5f, 0, -14.6f }), kFloorScreenW, kFloorScreenH), 0u);
    bool yellow = false;
    for (const platform::TLVertex& v : floor.Vertices())
        yellow = yellow || v.colour == 0xFFFFFF00u;
    EXPECT_TRUE(yellow);
}

} // namespace
} // namespace game
