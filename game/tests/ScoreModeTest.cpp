/*
 * Checks how the score screen credits wins over the mazes of a tournament and where it leads
 * afterwards. TournamentMaze writes the maze list and puts the players' results into the shared
 * game session, Activate reads both and adds the wins, and Deactivate ends the visit. Wins pile up
 * in the same score object from one visit to the next until ResetScores, so the expected numbers
 * depend on the visits before them.
 */
#include "game/modes/ScoreMode.h"

#include "game/tests/EndModesFixture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class ScoreModeTest : public EndModesTest {
protected:
    // A tournament maze of the players' tiles, after `finished` mazes of a list of five.
    void TournamentMaze(std::uint32_t goal, std::vector<std::uint32_t> tiles, std::uint32_t finished)
    {
        WriteList("SAVES/", 5, finished);
        Maze& maze = GameSession();
        maze.rules.goalFlags = Maze::kSingleTournament | goal;
        maze.players.playerCount = static_cast<std::uint32_t>(tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i)
            maze.players.slots[i].score = tiles[i];
    }
};

TEST_F(ScoreModeTest, CreditsTheMostTilesAndCountsLossesFromTheListEntry)
{
    TournamentMaze(Maze::kGoalShare, { 6, 6, 2 }, 1);
    score->Activate();
    EXPECT_EQ(score->Players(), 3u);
    EXPECT_EQ(score->MazesPlayed(), 1u);
    // The shares keep the ratio of the tiles: 6 to 2 becomes 9 to 3. The five unused slots must
    // stay at zero.
    EXPECT_EQ(score->Shares(), (std::array<std::uint32_t, 8> { 9, 9, 3 }));
    EXPECT_EQ(score->Wins(0), 1u) << "a tie gives each tied player a win";
    EXPECT_EQ(score->Wins(1), 1u);
    EXPECT_EQ(score->Wins(2), 0u);
    score->Deactivate();

    // Wins are decided by the tiles themselves: 21 beats 20, so slot 1 goes from 1 win to 2 and
    // slot 0 keeps its 1.
    TournamentMaze(Maze::kGoalShare, { 20, 21, 2 }, 2);
    score->Activate();
    EXPECT_EQ(score->MazesPlayed(), 2u);
    EXPECT_EQ(score->Wins(0), 1u) << "a share that only rounds to the leader's wins nothing";
    EXPECT_EQ(score->Wins(1), 2u);
    score->Deactivate();

    score->ResetScores();
    EXPECT_EQ(score->Wins(1), 0u);
    EXPECT_EQ(score->MazesPlayed(), 0u);
    EXPECT_EQ(score->Players(), 0u);
}

// Between two mazes of a network tournament the player of slot 1 left: the lobby moved the player
// of slot 2 up into its slot, and the wins go with the players.
TEST_F(ScoreModeTest, WinsFollowTheirPlayersWhenOneLeavesANetworkTournament)
{
    NetworkGame = true;
    Maze& maze = GameSession();
    TournamentMaze(Maze::kGoalShare, { 1, 2, 9 }, 1);
    const std::uint32_t ids[] = { 1, 0x20001, 0x30001 };
    for (std::uint32_t i = 0; i < 3; ++i)
        maze.players.slots[i].networkId = ids[i];
    score->Activate();
    EXPECT_EQ(score->Wins(2), 1u);
    score->Deactivate();

    TournamentMaze(Maze::kGoalShare, { 9, 0, 1 }, 2);
    // Removal must follow the call above, which fills three slots. The scores 9, 0, 1 then become
    // 9, 1, and slot 1 now holds id 0x30001, whose earlier win was counted in slot 2.
    maze.RemovePlayerSlot(1);
    score->Activate();
    EXPECT_EQ(score->Players(), 2u);
    EXPECT_EQ(score->Wins(0), 1u);
    EXPECT_EQ(score->Wins(1), 1u) << "the win of the player now in slot 1";
    score->Deactivate();
    NetworkGame = false;
}

TEST_F(ScoreModeTest, CheeseCreditsOnlyTheNamedSlot)
{
    TournamentMaze(0x9000, { 30, 1 }, 1);
    // Slot 1 has 1 tile against 30, so its win can come from nothing but the holding time.
    GameSession().players.slots[1].cheeseTime = 12;
    score->Activate();
    EXPECT_EQ(score->Wins(0), 0u);
    EXPECT_EQ(score->Wins(1), 1u);
    score->Deactivate();
    // Nobody held the cheese: nobody leads, nobody gains.
    TournamentMaze(0x9000, { 30, 1 }, 2);
    // TournamentMaze does not touch the holding time, so the 12 from the first maze is cleared by
    // hand.
    GameSession().players.slots[1].cheeseTime = 0;
    score->Activate();
    EXPECT_EQ(score->Wins(0), 0u);
    EXPECT_EQ(score->Wins(1), 1u);
}

TEST_F(ScoreModeTest, LeavesAfterThreeSecondsForTheNextMazeOrTheLobby)
{
    for (const bool next : { true, false }) {
        SCOPED_TRACE(next);
        // The host's counters and the pending screen are reset so that the second pass cannot see
        // results of the first.
        host = {};
        engine::PendingScreen = nullptr;
        TournamentMaze(Maze::kGoalShare, { 6, 2 }, 1);
        score->nextMaze = next;
        score->Activate();
        // The limit is exclusive: at exactly 3000 the screen stays, and at 3001 it leaves.
        engine::ModeTime = 3000;
        score->Update();
        EXPECT_EQ(engine::PendingScreen, nullptr);
        engine::ModeTime = 3001;
        score->Update();
        EXPECT_EQ(PendingName(), next ? screen::kRun : screen::kMazeOptions);
        // The menu audio starts for the lobby alone, not on the way to the next maze.
        EXPECT_EQ(host.menuAudio, next ? 0 : 1);
        EXPECT_EQ(GameSession().rules.goalFlags & Maze::kGoalBits, 0u) << "the level was torn down";
    }
}

} // namespace
} // namespace game::test
