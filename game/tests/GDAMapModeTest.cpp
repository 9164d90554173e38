#include "game/modes/GDAMapMode.h"

#include "engine/ui/Object2D.h"
#include "game/tests/EndModesFixture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(GDAMapMode, PicturesOfEachLevel)
{
    struct Case {
        std::uint32_t level, first, last;
    };
    for (const Case& c : { Case { 0, 1, 2 }, Case { 1, 1, 8 }, Case { 11, 1, 8 }, Case { 12, 9, 17 },
             Case { 21, 9, 17 }, Case { 22, 18, 25 }, Case { 31, 18, 25 }, Case { 32, 26, 35 }, Case { 41, 26, 35 },
             Case { 42, 1, 1 }, Case { 255, 1, 1 } }) {
        const GDAMapMode::Pictures pictures = GDAMapMode::PicturesOf(c.level);
        EXPECT_EQ(pictures.first, c.first) << c.level;
        EXPECT_EQ(pictures.last, c.last) << c.level;
    }
}

// The map is blue; each of its pictures is a strip along the top, black (transparent) but for a
// square at (10 n, 0) in red.
class GDAMapModeTest : public EndModesTest {
protected:
    GDAMapModeTest()
    {
        env.folder.Write(GDAMapMode::kBackdropFile, testsupport::Bmp16(640, 480, [](int, int) { return 0x0000F8; }));
        for (int n = 2; n <= 35; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, GDAMapMode::kPictureFormat, n);
            env.folder.Write(
                name, testsupport::Bmp16(360, 10, [n](int x, int) { return x / 10 == n ? 0xF80000u : 0u; }));
        }
    }
    // The number of the picture whose square the front shows after a frame, 0 for none.
    int Shown()
    {
        map->Update();
        int shown = 0;
        for (int n = 2; n <= 35; ++n)
            if (engine::test::Pixel16(*engine::TheScreen().primary, 10 * n + 5, 5) == 0xF800)
                shown = shown ? -1 : n;
        return shown;
    }
};

TEST_F(GDAMapModeTest, LevelTwentyOneLoopsPicturesNineToSeventeenTwoTicksEach)
{
    map->level = 21;
    map->Activate();
    EXPECT_TRUE(errors.empty());
    ASSERT_NE(map->Animation(), nullptr);
    EXPECT_EQ(map->Animation()->ImageCount(), 9u);
    engine::ModeTime = 0;
    // A frame of two ticks stays for its draw and two more.
    std::vector<int> shown;
    std::vector<int> expected;
    for (int frame = 0; frame < 30; ++frame) {
        shown.push_back(Shown());
        expected.push_back(9 + frame / 3 % 9);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(engine::test::Pixel16(*engine::TheScreen().primary, 320, 240), 0x001F) << "the map under them";
}

TEST_F(GDAMapModeTest, StartsTheUnlockedMazeAfterFiveSeconds)
{
    GameSession().rules.goalFlags = Maze::kSeries | Maze::kGoalShare;
    map->level = 11;
    map->Activate();
    engine::ModeTime = 5000;
    EXPECT_EQ(Shown(), 0) << "picture 1 is the map itself";
    EXPECT_EQ(engine::PendingScreen, nullptr);
    engine::ModeTime = 5001;
    map->Update();
    EXPECT_EQ(PendingName(), screen::kRun);
    EXPECT_EQ(map->Animation(), nullptr);
    EXPECT_EQ(GameSession().rules.goalFlags & Maze::kGoalBits, 0u) << "the level was torn down";
}

} // namespace
} // namespace game::test
