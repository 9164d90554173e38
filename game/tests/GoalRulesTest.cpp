/*
 * Checks how a maze counts tiles, keeps time, finds its leader and decides who has won. A fixture
 * builds a small maze with a fake cast and a clock that moves only when told to, so outcomes at
 * exact times can be tested. Painting a tile moves points between slots; the scores, the time and
 * the goal bits then feed the leader, the voice lines, the rail's colour and the final answer. In
 * these answers slot 8 means nobody and -1 means the maze is not over.
 */
#include "game/maze/Maze.h"
#include "game/testing/FakeLevelCast.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// A maze of GridPieces records with every tile present, two to four players in colours 0..n-1 and
// the clock at its start.
class GoalRulesTest : public ::testing::Test {
protected:
    void Make(std::uint32_t side, std::uint32_t goal, std::uint32_t players, std::uint32_t shareValue = 50,
        std::uint32_t limitSeconds = 60)
    {
        // The size comes first because the loop below runs over cellCount. Goal, players, share
        // and limit must all be in place before the names, thresholds and clock at the end, which
        // work from them.
        maze.SetWidth(side);
        maze.SetHeight(side);
        for (std::size_t i = 0; i < maze.rules.cellCount; ++i)
            maze.Pieces().PrepareTile(i, "Floor1.x");
        maze.rules.goalFlags = goal;
        maze.players.playerCount = players;
        maze.rules.share = shareValue;
        maze.rules.timeLimit = limitSeconds;
        maze.SetCast(&cast);
        for (std::uint32_t i = 0; i < players; ++i) {
            maze.players.slots[i].colour = static_cast<std::uint8_t>(i);
            maze.players.slots[i].character = cast.TakeCharacter(CastRole::Computer, false);
        }
        maze.AssignColoursAndNames();
        maze.ComputeThresholds();
        maze.StartClock();
    }
    // The player claims the next n cells that are not its own yet.
    void Claim(std::uint32_t slot, std::uint32_t n)
    {
        // Only neutral cells are taken, so one player's claims never cost another a point. If
        // fewer than n are left, the loop ends at the last cell with the rest unclaimed.
        for (std::size_t i = 0; i < maze.rules.cellCount && n > 0; ++i)
            if (maze.Pieces().GetTileColour(i) == kNeutralColour) {
                maze.ColourTile(i, maze.players.slots[slot].colour);
                --n;
            }
    }
    void Advance(std::uint32_t ms) { env.clock->Advance(ms); }

    engine::test::TestPlatform env;
    Maze maze;
    FakeLevelCast cast;
};

TEST_F(GoalRulesTest, ThresholdsPerMazeSize)
{
    struct Case {
        std::uint32_t side;
        std::uint32_t share;
        std::uint32_t needed;
        std::uint32_t near;
    };
    // Tiles needed are side x side x share / 100 + 0.9, cut to a whole number, so an exact count
    // stays and most fractions go up. The near figures fit 95 percent of that, cut again: 128
    // gives 121.6, so 121.
    const Case cases[] = {
        { 8, 50, 32, 30 }, { 12, 50, 72, 68 }, // 72.9 is cut to 72
        { 16, 50, 128, 121 }, { 8, 100, 64, 60 }, { 12, 33, 48, 45 }, // 47.52 + 0.9 = 48.42
        { 16, 1, 3, 2 }, // 2.56 + 0.9 = 3.46
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side * 100 + c.share);
        Maze m;
        m.SetWidth(c.side);
        m.SetHeight(c.side);
        m.rules.share = c.share;
        m.ComputeThresholds();
        EXPECT_EQ(m.rules.tilesNeeded, c.needed);
        EXPECT_EQ(m.rules.nearThreshold, c.near);
    }
}

TEST(LevelTables, SharesInWholePercentHalvesUp)
{
    struct Share {
        std::uint32_t score, cells;
        std::int32_t percent;
    };
    // 1 of 256 is 0.39 and gives 0, while 2 of 256 is 0.78 and gives 1. Zero cells must answer 0
    // instead of dividing by it.
    for (const Share& s : { Share { 32, 256, 13 }, // 12.5 rounds up
             Share { 8, 64, 13 }, Share { 1, 256, 0 }, Share { 2, 256, 1 }, Share { 256, 256, 100 }, Share { 1, 64, 2 },
             Share { 1, 144, 1 }, Share { 84, 256, 33 }, Share { 85, 256, 33 }, Share { 5, 0, 0 } })
        EXPECT_EQ(SharePercent(s.score, s.cells), s.percent) << s.score << "/" << s.cells;
}

TEST(LevelTables, RailModelPerWidthAndControllerRoles)
{
    EXPECT_STREQ(RailModelFor(8), "Rail8.x");
    EXPECT_STREQ(RailModelFor(12), "Rail12.x");
    EXPECT_STREQ(RailModelFor(16), "Rail16.x");
    // A width without a model gives null, which a caller has to expect.
    EXPECT_EQ(RailModelFor(10), nullptr);
    EXPECT_EQ(RailModelFor(0), nullptr);
    const CastRole roles[] = { CastRole::LocalHuman, CastRole::Computer, CastRole::Computer, CastRole::Computer,
        CastRole::Remote, CastRole::Computer, CastRole::None, CastRole::None };
    for (std::uint8_t controller = 0; controller < std::size(roles); ++controller) {
        SCOPED_TRACE(controller);
        EXPECT_EQ(RoleOfController(controller), roles[controller]);
    }
    // Numbers past the known controllers also give no role, up to the largest a byte can hold.
    EXPECT_EQ(RoleOfController(255), CastRole::None);
}

// Every goal kind, with the three spellings of the "both" goal, decided on the fixed clock.
TEST_F(GoalRulesTest, OutcomeOfEachGoal)
{
    struct Case {
        const char* name;
        std::uint32_t goal;
        std::uint32_t players;
        std::vector<std::uint32_t> tiles; // claimed by each slot in turn
        std::uint32_t elapsedMs;
        std::int32_t runningAnswer; // CheckGameOver(true) at that time
        std::int32_t finalAnswer; // CheckGameOver(false) afterwards
    };
    // The maze is 8 x 8 with a 50 percent share, so 32 tiles win, and the limit is 60 seconds.
    // With a "both" goal, passing the limit gives -1 to the running check, and only the final
    // check names the leader. One player below the share gets -1 from both.
    const Case cases[] = {
        { "time, equal scores: the lower slot", 0x1000, 2, { 10, 10 }, 61000, 0, 0 },
        { "time, the later slot ahead", 0x1000, 2, { 10, 11 }, 61000, 1, 1 },
        { "time, nothing claimed", 0x1000, 2, { 0, 0 }, 61000, 8, 8 },
        { "time, still running", 0x1000, 2, { 10, 11 }, 30000, -1, -1 },
        { "share reached", 0x2000, 2, { 5, 32 }, 500000, 1, 1 },
        { "share not reached, time never ends it", 0x2000, 2, { 31, 31 }, 500000, -1, -1 },
        { "both 0x3000, share reached", 0x3000, 2, { 32, 3 }, 1000, 0, 0 },
        { "both 0x4000, share reached", 0x4000, 2, { 32, 3 }, 1000, 0, 0 },
        { "both 0x7000, share reached", 0x7000, 2, { 32, 3 }, 1000, 0, 0 },
        { "both 0x3000, two players, time up", 0x3000, 2, { 4, 9 }, 61000, -1, 1 },
        { "both 0x4000, two players, time up", 0x4000, 2, { 4, 9 }, 61000, -1, 1 },
        { "both 0x7000, two players, time up", 0x7000, 2, { 4, 9 }, 61000, -1, 1 },
        { "both 0x3000, one player below the share", 0x3000, 1, { 20 }, 61000, -1, -1 },
        { "both 0x4000, one player below the share", 0x4000, 1, { 20 }, 61000, -1, -1 },
        { "both 0x7000, one player below the share", 0x7000, 1, { 20 }, 61000, -1, -1 },
        { "both, two players, nothing claimed", 0x7000, 2, { 0, 0 }, 61000, -1, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the maze in place gives each case a fresh one under the same name. The old
        // maze goes first because its slots still point to the cast's actors, which are cleared
        // next.
        maze.~Maze();
        new (&maze) Maze();
        cast.actors.clear();
        Make(8, c.goal, c.players);
        for (std::uint32_t slot = 0; slot < c.tiles.size(); ++slot)
            Claim(slot, c.tiles[slot]);
        Advance(c.elapsedMs);
        EXPECT_EQ(maze.CheckGameOver(true), c.runningAnswer);
        EXPECT_EQ(maze.CheckGameOver(false), c.finalAnswer);
    }
}

TEST_F(GoalRulesTest, CheeseGoalGoesToTheLongestHolder)
{
    // Slots 1 and 2 tie at 7 seconds while slot 0 has none, so the answer must come from the
    // holding times and not from the first slot.
    Make(8, 0x9000, 3);
    maze.players.slots[1].cheeseTime = 7;
    maze.players.slots[2].cheeseTime = 7;
    // Half of the 60-second limit, so equal times decide nothing yet.
    Advance(30000);
    EXPECT_EQ(maze.CheckGameOver(true), -1);
    Advance(31000);
    EXPECT_EQ(maze.CheckGameOver(false), 1) << "of equal times the lower slot";
    maze.players.slots[1].cheeseTime = maze.players.slots[2].cheeseTime = 0;
    EXPECT_EQ(maze.CheckGameOver(false), 8) << "nobody held the cheese";
}

TEST_F(GoalRulesTest, ColourTileMovesOnePointAndKeepsSameColour)
{
    Make(8, 0x1000, 2);
    maze.ColourTile(5, 0);
    EXPECT_EQ(maze.players.slots[0].score, 1u);
    maze.ColourTile(5, 0);
    EXPECT_EQ(maze.players.slots[0].score, 1u) << "the same colour changes nothing";
    // A tile is worth one point to the slot of its colour: repainting takes it from the old owner
    // and gives it to the new one.
    maze.ColourTile(5, 1);
    EXPECT_EQ(maze.players.slots[0].score, 0u);
    EXPECT_EQ(maze.players.slots[1].score, 1u);
    EXPECT_EQ(maze.Pieces().GetTileColour(5), 1u);
    // An 8 x 8 maze has cells 0 to 63.
    maze.ColourTile(500, 1);
    EXPECT_EQ(maze.players.slots[1].score, 1u) << "a cell outside the maze changes nothing";

    // Slot 0 has colour 0, so while it is forced, a tile painted for colour 1 becomes 0 and its
    // point goes to slot 0.
    maze.SetForcedColour(*maze.players.slots[0].character);
    maze.ColourTile(6, 1);
    EXPECT_EQ(maze.Pieces().GetTileColour(6), 0u) << "the forced colour paints whoever walks";
    EXPECT_EQ(maze.players.slots[0].score, 1u);
    maze.ClearForcedColour();

    // The tile itself still changes colour after the end; only the points stop moving.
    maze.rules.playFlags |= Maze::kMazeOver;
    maze.ColourTile(7, 1);
    EXPECT_EQ(maze.players.slots[1].score, 1u) << "once the maze is over scores stay";
    EXPECT_EQ(maze.Pieces().GetTileColour(7), 1u);
}

TEST_F(GoalRulesTest, UpdateTimeLeftBoundaries)
{
    Make(8, 0x1000, 2, 50, 10);
    EXPECT_EQ(maze.UpdateTimeLeft(), 10u);
    // Parts of a second are cut off: 9.999 seconds left already show as 9.
    Advance(1);
    EXPECT_EQ(maze.UpdateTimeLeft(), 9u);
    Advance(9000 - 1);
    EXPECT_EQ(maze.UpdateTimeLeft(), 1u);
    Advance(999);
    EXPECT_EQ(maze.UpdateTimeLeft(), 0u) << "under a second left shows 0";
    Advance(1);
    EXPECT_EQ(maze.UpdateTimeLeft(), 0u) << "exactly at the limit";
    Advance(1);
    // 77 is a marker that could not come from a ten-second limit, so it shows whether the call
    // stored anything.
    maze.clock.SetSecondsLeft(77);
    EXPECT_EQ(maze.UpdateTimeLeft(), 0u);
    EXPECT_EQ(maze.clock.SecondsLeft(), 77u) << "past the limit nothing is stored";

    maze.rules.goalFlags = 0x2000;
    EXPECT_EQ(maze.UpdateTimeLeft(), 1u) << "no time limit";
    maze.rules.goalFlags = 0x4000;
    // The earlier steps used up the limit, so the clock has to start again to give the full ten
    // seconds.
    maze.StartClock();
    EXPECT_EQ(maze.UpdateTimeLeft(), 10u);
    // Starting two seconds earlier means two more seconds have passed, so 10 becomes 8.
    maze.clock.Shift(-2000);
    EXPECT_EQ(maze.UpdateTimeLeft(), 8u) << "a negative shift moves the start back";
}

TEST_F(GoalRulesTest, LastSecondsVoiceLinesForTimeGoals)
{
    Make(8, 0x1000, 2, 50, 20);
    auto& local = cast.Of(*maze.players.slots[0].character);
    // 15 of the 20 seconds are left here, too early for a line; the next step leaves 10.
    Advance(5000);
    maze.UpdateTimeLeft();
    EXPECT_TRUE(local.lines.empty());
    Advance(5000);
    maze.UpdateTimeLeft();
    ASSERT_EQ(local.lines.size(), 1u);
    EXPECT_EQ(local.lines.back(), GoalVoice::Tie) << "nobody leads";
    Claim(1, 3);
    // A time goal does not refresh the leader when tiles are painted, so without this call slot
    // 1's three tiles would go unnoticed and the line would still be the tie.
    maze.UpdateLeader();
    maze.UpdateTimeLeft();
    EXPECT_EQ(local.lines.back(), GoalVoice::Losing);
}

TEST_F(GoalRulesTest, LeaderTiesAndRailColour)
{
    Make(8, 0x1000, 3);
    maze.look.rail = std::make_unique<ObjectRGB>();
    maze.ColourTile(0, 1);
    EXPECT_EQ(maze.players.leaderSlot, 8) << "time goals take the leader only when asked";
    EXPECT_EQ(maze.UpdateLeader(), 1);
    // Slots 1 and 2 now have one tile each. The lead changes only for a higher score, which the
    // next tile gives slot 2.
    maze.ColourTile(1, 2);
    EXPECT_EQ(maze.UpdateLeader(), 1) << "an equal score does not take the lead";
    maze.ColourTile(2, 2);
    EXPECT_EQ(maze.UpdateLeader(), 2);
    EXPECT_EQ(maze.players.previousLeader, 1);
}

TEST_F(GoalRulesTest, RailFadesToNeutralWhenNobodyLeads)
{
    Make(8, 0x2000, 2);
    maze.look.rail = std::make_unique<ObjectRGB>();
    maze.ColourTile(0, 1);
    // Unlike the time goals, a share goal updates the leader and the rail as soon as a tile is
    // painted.
    EXPECT_EQ(maze.players.leaderSlot, 1);
    EXPECT_EQ(maze.look.rail->toColour, TableColour(1));
    EXPECT_EQ(maze.look.railPulseFrame, 0u);
    // The only claimed tile goes back to nobody: no slot leads, and the rail shows the neutral
    // colour instead of reading past the slots.
    maze.ColourTile(0, kNeutralColour);
    EXPECT_EQ(maze.players.leaderSlot, 8);
    EXPECT_EQ(maze.look.rail->toColour, TableColour(kNeutralColour));
    const Rgb& neutral = TableColour(kNeutralColour);
    // The glow must take the new colour along with the target, not only the target itself.
    EXPECT_FLOAT_EQ(maze.look.railGlow[0], neutral.red);
}

TEST_F(GoalRulesTest, RailGlowClimbsAndFalls)
{
    Make(8, 0x1000, 1);
    maze.look.rail = std::make_unique<ObjectRGB>();
    // One value in mid-range, one at the bottom and one close to the top, so that both the climb
    // and the upper limit are seen.
    maze.look.railGlow = { 0.2f, 0.0f, 0.99f };
    // Twenty steps of 0.025 add 0.5: 0.2 becomes 0.7 and 0 becomes 0.5, while 0.99 stops at 1.
    for (int i = 0; i < 20; ++i)
        maze.Update();
    EXPECT_NEAR(maze.look.railGlow[0], 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(maze.look.railGlow[1], 0.5f);
    EXPECT_FLOAT_EQ(maze.look.railGlow[2], 1.0f) << "clamped";
    // This update only turns the step's sign. The glow does not move in it, which is why exactly
    // twenty more bring 0.7 back to 0.2.
    maze.Update(); // the turn
    EXPECT_FLOAT_EQ(maze.look.railPulseStep, -0.025f);
    for (int i = 0; i < 20; ++i)
        maze.Update();
    EXPECT_NEAR(maze.look.railGlow[0], 0.2f, 1e-5f);
}

TEST_F(GoalRulesTest, FreezeAndCursesReachEveryoneButTheOwner)
{
    Make(8, 0x1000, 4);
    // The owner is in slot 1 and not slot 0, so skipping the first slot by mistake would fail the
    // check.
    SlotCharacter* owner = maze.players.slots[1].character;
    maze.FreezeOthers(owner);
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((cast.GetFlags(*maze.players.slots[i].character) & kFrozenFlag) != 0, i != 1);
    }
    maze.UnfreezeOthers(owner);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(cast.GetFlags(*maze.players.slots[i].character) & kFrozenFlag, 0u);

    // 100 degrees is not a multiple of 45, so ending the curse has to move the heading, here to 2
    // x 45 = 90.
    cast.heading = 100.0 * 3.141592653589793 / 180.0;
    maze.CurseOthersCameras(owner);
    EXPECT_NE(cast.GetFlags(*maze.players.slots[0].character) & kCameraCursedFlag, 0u);
    EXPECT_EQ(cast.GetFlags(*owner) & kCameraCursedFlag, 0u);
    maze.EndCameraCurses(owner);
    EXPECT_EQ(cast.GetFlags(*maze.players.slots[0].character) & kCameraCursedFlag, 0u);
    EXPECT_NEAR(cast.heading, 90.0 * 3.141592653589793 / 180.0, 1e-9) << "the spun camera rests on 45 degrees";
}

} // namespace
} // namespace game::test
