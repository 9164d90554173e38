/*
 * Checks which wall kinds make pieces and how walls are pushed, broken and built on a grid of
 * cells 10 units wide. A wall is stored under the cell on its lower side: a B wall closes the side
 * towards the next row, an A wall the side towards the next column, and the entry is row * width +
 * column. The tests place walls through the fixture, call one change and then compare grid
 * entries, because a refused change must leave them as they were.
 */
#include "game/world/Wall.h"

#include "engine/testing/TestPlatform.h"
#include "game/files/WallKinds.h"
#include "game/world/CellGrid.h"
#include "game/world/WallChanges.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

namespace wc = wall_changes;

TEST(WallKinds, OnlyTheTableKindsMakePieces)
{
    struct Case {
        std::uint16_t kind;
        std::uint8_t headingB, headingA;
    };
    // A full turn is 256. Kinds 1 to 3 share one pair of headings; in each later pair of kinds,
    // such as 70 and 71, the second faces half a turn away from the first, 128 instead of 0 and
    // 192 instead of 64.
    const Case cases[] = { { 1, 0, 192 }, { 2, 0, 192 }, { 3, 0, 192 }, { 70, 0, 64 }, { 71, 128, 192 }, { 74, 0, 64 },
        { 75, 128, 192 }, { 132, 0, 64 }, { 133, 128, 192 }, { 136, 0, 64 }, { 137, 128, 192 } };
    for (const Case& c : cases) {
        auto b = CreateWallB(c.kind);
        auto a = CreateWallA(c.kind);
        ASSERT_TRUE(a && b) << c.kind;
        EXPECT_EQ(b->angles[0], c.headingB) << c.kind;
        EXPECT_EQ(a->angles[0], c.headingA) << c.kind;
        EXPECT_EQ(a->kind, c.kind);
        EXPECT_EQ(a->GetClassId(), 0x2811u);
        EXPECT_EQ(b->GetClassId(), 0x2812u);
        EXPECT_TRUE(a->IsKindOf(0x2810));
        EXPECT_FALSE(a->IsKindOf(0x2812));
    }
    for (std::uint16_t bad : { 0, 4, 69, 72, 128, 134, 255, 0xFFFF }) {
        EXPECT_EQ(CreateWallA(bad), nullptr) << bad;
        EXPECT_EQ(CreateWallB(bad), nullptr) << bad;
    }
}

// All three walls get the id 5, but each reports it only for its own direction. The plain wall
// answers 0 both ways although its field is set, so the kind decides and not the field.
TEST(WallKinds, PortalIdsBelongToTheirSide)
{
    auto in = CreateWallB(133);
    auto out = CreateWallB(74);
    auto plain = CreateWallB(1);
    in->portalId = out->portalId = plain->portalId = 5;
    EXPECT_EQ(in->GetPortalInId(), 5);
    EXPECT_EQ(in->GetPortalOutId(), 0);
    EXPECT_EQ(out->GetPortalOutId(), 5);
    EXPECT_EQ(out->GetPortalInId(), 0);
    EXPECT_EQ(plain->GetPortalInId(), 0);
    EXPECT_EQ(plain->GetPortalOutId(), 0);
}

struct WallChangesTest : ::testing::Test {
    WallChangesTest() { grid.SetSize(8, 8); }
    // The pointer is taken before the move, since the grid owns the wall afterwards. It is good
    // only until the grid is cleared.
    Wall* PutB(std::uint32_t c, std::uint32_t r, std::uint16_t kind = kPlainWall)
    {
        auto wall = CreateWallB(kind);
        Wall* placed = wall.get();
        EXPECT_TRUE(grid.PlaceWall(c, r, std::move(wall), -1));
        return placed;
    }
    Wall* PutA(std::uint32_t c, std::uint32_t r, std::uint16_t kind = kPlainWall)
    {
        auto wall = CreateWallA(kind);
        Wall* placed = wall.get();
        EXPECT_TRUE(grid.PlaceWall(c, r, std::move(wall), 2));
        return placed;
    }
    // The row gives the first coordinate and the column the second, so At(3, 4) is { 44.5, 34.5 },
    // the middle of column 3, row 4.
    static CharacterSpot At(std::uint32_t c, std::uint32_t r) { return { 10.0f * r + 4.5f, 10.0f * c + 4.5f }; }

    engine::test::TestPlatform env;
    CellGrid grid;
};

TEST_F(WallChangesTest, PushMovesTheEntryAtOnceAndSlidesInFourFrames)
{
    struct Case {
        bool rowEdge;
        std::uint32_t heading;
        std::size_t newEntry;
        std::array<float, 3> target;
    };
    // The character stands in cell (3, 3); each wall stands on one side of it.
    const Case cases[] = {
        { true, 0, 4 * 8 + 3, { 49.5f, 34.5f, 0 } },
        { true, 128, 1 * 8 + 3, { 19.5f, 34.5f, 0 } },
        { false, 64, 3 * 8 + 4, { 34.5f, 49.5f, 0 } },
        { false, 192, 3 * 8 + 1, { 34.5f, 19.5f, 0 } },
    };
    for (const Case& c : cases) {
        // The walls behind the character, at headings 128 and 192, belong to the neighbouring
        // cell, so they are placed at (3, 2) and (2, 3). Heading 0 moves entry 3 * 8 + 3 = 27 to
        // 35, one row on.
        grid.Clear();
        Wall* wall = nullptr;
        if (c.heading == 0)
            wall = PutB(3, 3);
        else if (c.heading == 128)
            wall = PutB(3, 2);
        else if (c.heading == 64)
            wall = PutA(3, 3);
        else
            wall = PutA(2, 3);
        const CharacterSpot pusher[] = { At(3, 3) };
        ASSERT_EQ(wc::PushWall(grid, 3, 3, c.heading, false, pusher), wall) << c.heading;
        EXPECT_EQ(c.rowEdge ? grid.WallBAt(c.newEntry) : grid.WallAAt(c.newEntry), wall) << c.heading;
        EXPECT_EQ(wall->slideState, Wall::kSliding);
        // The grid entry has already changed; only the drawn position still needs the four steps,
        // which end on the new edge, for row 4 at 49.5.
        for (int frame = 0; frame < 4; ++frame)
            wall->SlideStep();
        EXPECT_EQ(wall->position, c.target) << c.heading;
        EXPECT_EQ(wall->slideState, Wall::kAtRest);
    }
}

TEST_F(WallChangesTest, RefusedPushesLeaveTheGridsAlone)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::uint32_t c, r, heading;
        std::vector<CharacterSpot> characters;
    };
    // On a grid of 8, a wall on row or column 6 would land on 7, the last edge, and one on row 0
    // has no row below it; all of these must stay.
    const Case cases[] = {
        { "no wall", [] {}, 3, 3, 0, { At(3, 3) } },
        { "fixed wall", [&] { PutB(3, 3, kFixedWall); }, 3, 3, 0, { At(3, 3) } },
        { "portal", [&] { PutB(3, 3, 132); }, 3, 3, 0, { At(3, 3) } },
        { "edge beyond taken",
            [&] {
                PutB(3, 3);
                PutB(3, 4);
            },
            3, 3, 0, { At(3, 3) } },
        { "last row edge stays", [&] { PutB(3, 6); }, 3, 6, 0, { At(3, 6) } },
        { "last column edge stays", [&] { PutA(6, 3); }, 6, 3, 64, { At(6, 3) } },
        { "first row edge stays", [&] { PutB(3, 0); }, 3, 1, 128, { At(3, 1) } },
        { "someone in the way", [&] { PutB(3, 3); }, 3, 3, 0, { At(3, 3), At(3, 4) } },
        // Heading 32 checks no cell ahead, so only the check of the walls as they would stand refuses.
        { "would shut someone in a wall", [&] { PutB(3, 3); }, 3, 3, 32, { At(3, 3), CharacterSpot { 48.5f, 34.5f } } },
    };
    for (const Case& c : cases) {
        grid.Clear();
        c.setUp();
        // Entries of both grids alternate, A at 2 * i and B at 2 * i + 1, so a wall moved or lost
        // anywhere shows up.
        std::vector<const Wall*> before;
        for (std::size_t i = 0; i < 64; ++i) {
            before.push_back(grid.WallAAt(i));
            before.push_back(grid.WallBAt(i));
        }
        EXPECT_EQ(wc::PushWall(grid, c.c, c.r, c.heading, false, c.characters), nullptr) << c.what;
        for (std::size_t i = 0; i < 64; ++i) {
            EXPECT_EQ(grid.WallAAt(i), before[2 * i]) << c.what;
            EXPECT_EQ(grid.WallBAt(i), before[2 * i + 1]) << c.what;
        }
    }
}

// The same two characters refuse a local push in the test above; a remote one goes through.
TEST_F(WallChangesTest, RemotePushSkipsTheCharacterChecks)
{
    Wall* wall = PutB(3, 3);
    const CharacterSpot inTheWay[] = { At(3, 3), At(3, 4) };
    EXPECT_EQ(wc::PushWall(grid, 3, 3, 0, true, inTheWay), wall);
    EXPECT_EQ(grid.WallBAt(4 * 8 + 3), wall);
}

TEST_F(WallChangesTest, HeadingBetweenTheAxesIsAimedButSkipsTheStandingCheck)
{
    Wall* wall = PutA(3, 3);
    const CharacterSpot inTheWay[] = { At(3, 3), At(4, 3) };
    EXPECT_EQ(wc::PushWall(grid, 3, 3, 64, false, inTheWay), nullptr);
    // Heading 40 finds the same wall as 64 but does not look for someone in the cell ahead. The
    // refused push comes first, while the wall is still in its place.
    EXPECT_EQ(wc::PushWall(grid, 3, 3, 40, false, inTheWay), wall);
    EXPECT_EQ(grid.WallAAt(3 * 8 + 4), wall);
}

TEST_F(WallChangesTest, BlockedCheckHasNoSideEffects)
{
    Wall* wall = PutB(3, 3);
    const std::array<float, 3> position = wall->position;
    // Nobody is blocked while the wall stands at 39.5, but one row on it would stand at 49.5, one
    // unit from this character. The refusal therefore depends on the walls as they would be, and
    // trying that out must leave no trace in entry, position or state.
    const CharacterSpot shutIn[] = { CharacterSpot { 48.5f, 34.5f } };
    EXPECT_FALSE(wc::AnyCharacterBlocked(grid, shutIn));
    EXPECT_EQ(wc::PushWall(grid, 3, 3, 32, false, shutIn), nullptr);
    EXPECT_EQ(grid.WallBAt(3 * 8 + 3), wall);
    EXPECT_EQ(wall->position, position);
    EXPECT_EQ(wall->slideState, Wall::kAtRest);
    EXPECT_EQ(wall->portalAnimationStart, 0u);
}

TEST_F(WallChangesTest, BreakStartsOnlyOnPlainWalls)
{
    Wall* plain = PutB(3, 3);
    Wall* fixed = PutA(3, 3, kFixedWall);
    Wall* falseWall = PutB(4, 4, kFalseWall);
    // BreakWall returns whatever wall it finds on that side, broken or not, so only the animation
    // name tells whether a break began.
    EXPECT_EQ(wc::BreakWall(grid, 3, 3, 0), plain);
    EXPECT_EQ(plain->GetAnimationName(), "BREAK");
    EXPECT_EQ(wc::BreakWall(grid, 3, 3, 64), fixed);
    EXPECT_EQ(fixed->GetAnimationName(), "");
    EXPECT_EQ(wc::BreakWall(grid, 4, 4, 0), falseWall);
    EXPECT_EQ(falseWall->GetAnimationName(), "");
    EXPECT_EQ(wc::BreakWall(grid, 5, 5, 0), nullptr);
    EXPECT_EQ(wc::FindBreakableWall(grid, 3, 3, 64), nullptr);
}

TEST_F(WallChangesTest, BreakFirstWallLooksAtTheFirstCellsOnly)
{
    grid.SetSize(16, 16);
    // Row 8 of a grid 16 wide starts at 8 * 16 = 128, just past the entries 0 to 127 that are
    // searched.
    PutB(0, 8);
    EXPECT_EQ(wc::BreakFirstWall(grid), nullptr) << "cell 128 is past the first 128";
    // Entry 2 * 16 + 5 = 37 is within the search, and here even a fixed wall breaks, unlike with
    // BreakWall.
    Wall* first = PutA(5, 2, kFixedWall);
    EXPECT_EQ(wc::BreakFirstWall(grid), first);
    EXPECT_EQ(first->GetAnimationName(), "BREAK");
}

TEST_F(WallChangesTest, CharacterBoxesOfNewWalls)
{
    // The middle of cell (2, 3) is { 34.5, 24.5 }, which lies outside the box for both values of
    // the flag, so a character standing there does not stop a wall.
    EXPECT_TRUE(wc::CharacterInWallBox(2, 3, true, std::array { CharacterSpot { 26.0f, 25.0f } }));
    EXPECT_TRUE(wc::CharacterInWallBox(2, 3, true, std::array { CharacterSpot { 44.0f, 34.0f } }));
    EXPECT_FALSE(wc::CharacterInWallBox(2, 3, true, std::array { CharacterSpot { 44.0f, 34.5f } }));
    EXPECT_FALSE(wc::CharacterInWallBox(2, 3, true, std::array { CharacterSpot { 34.5f, 24.5f } }));
    EXPECT_TRUE(wc::CharacterInWallBox(2, 3, false, std::array { CharacterSpot { 35.0f, 16.0f } }));
    EXPECT_FALSE(wc::CharacterInWallBox(2, 3, false, std::array { CharacterSpot { 34.5f, 24.5f } }));
}

TEST_F(WallChangesTest, BuildRefusesTakenEdgesAndStandingCharacters)
{
    PutB(3, 3, kFalseWall);
    EXPECT_EQ(wc::BuildWall(grid, 3, 3, 0, false, {}), nullptr) << "any piece takes the edge";
    const CharacterSpot nextDoor[] = { At(3, 4) };
    // Half a unit off the middle of cell (3, 3) is enough to refuse this wall.
    EXPECT_EQ(wc::BuildWall(grid, 3, 3, 64, false, std::array { CharacterSpot { 34.5f, 35.0f } }), nullptr);
    // A push accepts heading 40, but a build does not.
    EXPECT_EQ(wc::BuildWall(grid, 3, 3, 40, false, nextDoor), nullptr) << "heading 40 has no side at 0x10";
    EXPECT_EQ(grid.WallAAt(3 * 8 + 3), nullptr);
}

} // namespace
} // namespace game
