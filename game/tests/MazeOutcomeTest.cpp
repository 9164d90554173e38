/*
 * Checks who wins a finished maze and what share of the floor each slot is credited with. A test
 * sets the maze's size, goal rules and slot scores, then calls DecideOutcome and reads its share
 * and won arrays. With several players in a tile maze the counts are compared with each other; a
 * lone player or a cheese maze depends on the goal rules, which need the fixture's cast and, for
 * the cheese, its clock.
 */
#include "game/modes/MazeOutcome.h"

#include "game/testing/FakeLevelCast.h"

#include <gtest/gtest.h>
#include <vector>

namespace game::test {
namespace {

TEST(MazeOutcome, WinnersByTileCountsSharesInWholePercent)
{
    struct Case {
        const char* what;
        std::uint32_t side;
        std::uint32_t goal;
        std::vector<std::uint32_t> tiles;
        std::vector<std::uint32_t> shares;
        std::vector<bool> won;
    };
    // Shares are tiles over all cells, rounded: 21 of 64 is 32.8, so 33, and 8 of 64 is 12.5, so
    // 13. Winners are found from the raw counts: 84 and 85 of 256 both show as 33, yet only 85
    // wins. Comparing the rounded shares would make that a tie.
    const Case cases[] = {
        { "equal shares both win", 8, 0x2000, { 21, 21 }, { 33, 33 }, { true, true } },
        { "a share that only rounds to the leader's loses", 16, 0x2000, { 84, 85 }, { 33, 33 }, { false, true } },
        { "halves round up", 8, 0x1000, { 8, 3, 8 }, { 13, 5, 13 }, { true, false, true } },
        { "the most tiles win", 8, 0x4000, { 10, 30, 2, 0 }, { 16, 47, 3, 0 }, { false, true, false, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Maze maze;
        maze.SetWidth(c.side);
        maze.SetHeight(c.side);
        maze.rules.goalFlags = c.goal;
        maze.players.playerCount = static_cast<std::uint32_t>(c.tiles.size());
        for (std::size_t i = 0; i < c.tiles.size(); ++i)
            maze.players.slots[i].score = c.tiles[i];
        const MazeOutcome outcome = DecideOutcome(maze);
        for (std::size_t i = 0; i < c.tiles.size(); ++i) {
            EXPECT_EQ(outcome.share[i], c.shares[i]) << "slot " << i;
            EXPECT_EQ(outcome.won[i], c.won[i]) << "slot " << i;
        }
        for (std::size_t i = c.tiles.size(); i < Maze::kMaxSlots; ++i)
            EXPECT_FALSE(outcome.won[i]) << "unused slot " << i;
    }
}

// A maze of one player, or the cheese, goes by the slot that the goal rules name at the end.
class MazeOutcomeRulesTest : public ::testing::Test {
protected:
    MazeOutcomeRulesTest()
    {
        maze.SetWidth(8);
        maze.SetHeight(8);
        maze.SetCast(&cast);
    }
    void Players(std::uint32_t count)
    {
        maze.players.playerCount = count;
        for (std::uint32_t i = 0; i < count; ++i)
            maze.players.slots[i].character = cast.TakeCharacter(CastRole::Computer, false);
    }

    // Declared first, so the platform exists before the maze and the cast are built and is
    // destroyed after them.
    engine::test::TestPlatform env;
    Maze maze;
    FakeLevelCast cast;
};

TEST_F(MazeOutcomeRulesTest, OnePlayerWinsOnlyWhenTheRulesNameIt)
{
    Players(1);
    maze.rules.goalFlags = 0x2000;
    // Half of the 64 cells. The limit is inclusive: 31 tiles lose, 32 win with a share of 50.
    maze.rules.tilesNeeded = 32;
    maze.players.slots[0].score = 31;
    EXPECT_FALSE(DecideOutcome(maze).won[0]) << "short of the share";
    maze.players.slots[0].score = 0;
    EXPECT_FALSE(DecideOutcome(maze).won[0]) << "no tile at all";
    maze.players.slots[0].score = 32;
    const MazeOutcome outcome = DecideOutcome(maze);
    EXPECT_TRUE(outcome.won[0]);
    EXPECT_EQ(outcome.share[0], 50u);
}

TEST_F(MazeOutcomeRulesTest, CheeseGoesToTheSlotNamedAtTheEndAndNobodyWhenNobodyHeldIt)
{
    Players(3);
    maze.rules.goalFlags = 0x9000;
    maze.rules.timeLimit = 0;
    // The clock has to start before it is advanced, or the 10 would not count as time played.
    maze.StartClock();
    env.clock->Advance(10);
    maze.players.slots[0].score = 40; // tiles count for nothing in a cheese maze
    maze.players.slots[2].cheeseTime = 9;
    // The array's missing values are false, so the comparison also covers the five slots without a
    // player.
    EXPECT_EQ(DecideOutcome(maze).won, (std::array<bool, 8> { false, false, true }));
    // Slot 0 still has its 40 tiles here, so this also shows that tiles are no fallback when
    // nobody held the cheese.
    maze.players.slots[2].cheeseTime = 0;
    EXPECT_EQ(DecideOutcome(maze).won, (std::array<bool, 8> {})) << "nobody leads";
}

} // namespace
} // namespace game::test
