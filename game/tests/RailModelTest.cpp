// The rail of the installation's model set stands where the level build puts it: around the maze's
// tiles, centred on them, for every maze width that has a rail.
#include "engine/model/Model.h"
#include "engine/model/XMeshReader.h"
#include "game/maze/Maze.h"
#include "game/object3d/GameObject3D.h"
#include "game/testing/GameTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace game::test {
namespace {

// How far a floor tile reaches from its cell's centre.
constexpr float kTileReach = 4.8f;

class RailModelTest : public FilesTest {
protected:
    void SetUp() override
    {
        const char* dist = std::getenv("ZORBY_DIST");
        if (!dist)
            GTEST_SKIP() << "ZORBY_DIST names no installation tree";
        art_ = std::string(dist) + "/ART/";
    }

    std::string art_;
};

TEST_F(RailModelTest, RailSurroundsTheTilesOfEveryWidth)
{
    for (const std::uint32_t width : { 8u, 12u, 16u }) {
        SCOPED_TRACE(width);
        engine::Model model(art_.c_str(), RailModelFor(width));
        engine::ReadXMesh(model, art_ + RailModelFor(width));
        // Its texture needs a display, which the test has not: only the mesh is read.
        ASSERT_GT(model.PartCount(), 0u);
        float low[2] = { std::numeric_limits<float>::max(), std::numeric_limits<float>::max() };
        float high[2] = { std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest() };
        for (std::size_t i = 0; i < model.PartCount(); ++i) {
            const engine::BRep& part = *model.Part(i);
            low[0] = std::min(low[0], part.BoundsMin().x);
            low[1] = std::min(low[1], part.BoundsMin().z);
            high[0] = std::max(high[0], part.BoundsMax().x);
            high[1] = std::max(high[1], part.BoundsMax().z);
        }
        // Game x runs along the model's x, game y along its minus z.
        const float at = RailPosition(width);
        const float railLow[2] = { at + low[0], at - high[1] };
        const float railHigh[2] = { at + high[0], at - low[1] };
        const float tilesLow = GameObject3D::kCellCentre - kTileReach;
        const float tilesHigh
            = GameObject3D::kCellSize * static_cast<float>(width - 1) + GameObject3D::kCellCentre + kTileReach;
        for (int axis = 0; axis < 2; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_NEAR((railLow[axis] + railHigh[axis]) / 2.0f, (tilesLow + tilesHigh) / 2.0f, 0.05f);
            EXPECT_LT(railLow[axis], tilesLow);
            EXPECT_GT(railHigh[axis], tilesHigh);
            // A frame just outside the tiles, not a maze's size away from them.
            EXPECT_LT(tilesLow - railLow[axis], GameObject3D::kCellSize);
        }
    }
}

} // namespace
} // namespace game::test
