/*
 * Plays the screen shown after a level, from its picture and voice line to the choice of the next
 * screen. The fixture prepares a series or tournament on disk and a score in the session; the mode
 * is then activated and updated, and the tests look at the pending screen, the saved files, the
 * session's maze and the calls counted by the fake host. Winning is judged from the local score
 * against the tiles needed. In a series a first win also raises the player's saved record, while a
 * tournament moves its own list on.
 */
#include "game/modes/GameOverMode.h"

#include "engine/core/Random.h"
#include "game/tests/EndModesFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace game::test {
namespace {

class GameOverModeTest : public EndModesTest {
protected:
    // Level `index` of a series of `count` levels, with the local player winning or losing it.
    void SeriesMaze(std::uint32_t count, std::uint32_t index, bool win)
    {
        WriteList(kSeriesFolder, count);
        Maze& maze = GameSession();
        maze.SetName(LevelName(index).c_str());
        maze.SetFileName(LevelFile(index).c_str());
        maze.rules.goalFlags = Maze::kSeries | Maze::kGoalShare;
        // 40 is above this and 3 below it, so the score alone decides the result.
        maze.rules.tilesNeeded = 32;
        maze.players.slots[0].score = win ? 40 : 3;
        maze.players.slots[0].character = &hero;
    }
    // The record is the last four bytes of the six-byte body, lowest byte first. A body of another
    // size gives 0xFFFFFFFF, which matches none of the expected records. The top byte is made
    // unsigned before its shift, so it cannot run into an int's sign bit.
    std::uint32_t RecordOnDisk() const
    {
        const Bytes body = Body(kPrefsFile);
        return body.size() == 6 ? body[2] | body[3] << 8 | body[4] << 16 | static_cast<std::uint32_t>(body[5]) << 24
                                : 0xFFFFFFFF;
    }
};

TEST_F(GameOverModeTest, PictureAndVoiceLineByHeroAndResult)
{
    struct Case {
        bool kluft;
        bool won;
        const char* picture;
        const char* voice; // the line's prefix
        std::uint32_t lines;
    };
    const Case cases[] = {
        { true, false, GameOverMode::kKluftLost, "Klos", 6 },
        { true, true, GameOverMode::kKluftWon, "Kwin", 6 },
        { false, false, GameOverMode::kZorbyLost, "Zlos", 4 },
        { false, true, GameOverMode::kZorbyWon, "Zwin", 7 },
    };
    Maze& maze = GameSession();
    maze.rules.goalFlags = Maze::kSeries | Maze::kGoalShare;
    maze.rules.tilesNeeded = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        hero.code = c.kluft ? 81 : 80;
        // A score equal to the tiles needed already counts as a win.
        maze.players.slots[0].score = c.won ? 10 : 0;
        std::set<std::string> heard;
        // Fixed seeds make the draws repeatable, and 200 of them are plenty to meet each of at
        // most seven lines.
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            engine::SeedRandom(seed);
            gameOver->Activate();
            heard.insert(gameOver->VoiceFile());
            // What Activate chose stays readable after this, as the checks below the loop depend
            // on it.
            gameOver->Deactivate();
        }
        EXPECT_EQ(gameOver->Won(), c.won);
        EXPECT_EQ(gameOver->Kluft(), c.kluft);
        EXPECT_EQ(gameOver->Picture().raster.GetFileName(), c.picture);
        std::set<std::string> every;
        for (std::uint32_t k = 1; k <= c.lines; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%03u.wav", c.voice, k);
            every.insert(name);
        }
        // Comparing whole sets catches both a line that is never picked and a number outside the
        // range, such as 0.
        EXPECT_EQ(heard, every) << "every line from 1 to " << c.lines << " and no other";
    }
}

TEST_F(GameOverModeTest, BlackSecondThenThePictureUntilPastTheThirdSecond)
{
    // A picture of one plain colour, so the middle pixel alone tells it from the black screen.
    env.folder.Write(GameOverMode::kZorbyWon, testsupport::Bmp16(640, 480, [](int, int) { return 0x00F800; }));
    SeriesMaze(5, 1, true);
    WriteRecord(1);
    gameOver->Activate();
    EXPECT_TRUE(errors.empty());
    // Sets the mode's time by hand, runs one Update and reads the middle of the 640 x 480 front
    // surface.
    const auto frontAfter = [this](std::uint32_t time) {
        engine::ModeTime = time;
        gameOver->Update();
        return engine::test::Pixel16(*engine::TheScreen().primary, 320, 240);
    };
    EXPECT_EQ(frontAfter(0), 0);
    EXPECT_EQ(frontAfter(999), 0);
    EXPECT_EQ(frontAfter(1000), 0x07E0) << "the picture with its voice line";
    EXPECT_EQ(frontAfter(3000), 0x07E0);
    EXPECT_EQ(engine::PendingScreen, nullptr);
    EXPECT_EQ(frontAfter(3001), 0x07E0) << "the last frame of the picture";
    EXPECT_EQ(engine::PendingScreen, nullptr);
    // The time limit is passed at 3001, but that Update still draws; the next screen is asked for
    // only by the Update after it, with the time unchanged.
    gameOver->Update();
    EXPECT_EQ(PendingName(), screen::kRun);
}

TEST_F(GameOverModeTest, SeriesRecordSavedAndTheScreenThatFollows)
{
    struct Case {
        const char* what;
        std::uint32_t index;
        bool win;
        std::uint32_t record;
        const char* screen;
        std::uint32_t recordOnDisk;
        std::uint32_t fileIndex; // of the maze loaded next
        int menuAudio;
        int startResets;
        bool tornDown;
    };
    // The record rises by one only when the level won is the record's own and another level
    // follows: index 3 with record 3 gives 4. With record 9 the same win leaves 9, yet the
    // following maze is still loaded. After a loss or the last level the maze stays as it was.
    const Case cases[] = {
        { "first win of the eleventh level", 10, true, 10, screen::kLevelMap, 11, 11, 0, 1, false },
        { "first win of the fourth level", 3, true, 3, screen::kRun, 4, 4, 0, 1, true },
        { "a level won again", 3, true, 9, screen::kLevelList, 9, 4, 1, 1, true },
        { "a loss", 3, false, 3, screen::kLevelList, 3, 3, 1, 0, true },
        { "a win of the last level", 19, true, 19, screen::kLevelList, 19, 19, 1, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the host's counts and the last request must be cleared,
        // or a case could pass on the result of the one before.
        host = {};
        engine::PendingScreen = nullptr;
        SeriesMaze(20, c.index, c.win);
        WriteRecord(c.record);
        // Taken after the case's record is written, so a difference can only come from the mode.
        const Bytes before = Read(kPrefsFile);
        PlayGameOver();
        EXPECT_EQ(PendingName(), c.screen);
        EXPECT_EQ(RecordOnDisk(), c.recordOnDisk);
        if (c.startResets == 0)
            EXPECT_EQ(Read(kPrefsFile), before) << "nothing written";
        EXPECT_EQ(PlayerPreferences().lastMazeCompleted, c.recordOnDisk);
        EXPECT_EQ(GameSession().GetFileName(), LevelFile(c.fileIndex));
        EXPECT_EQ(host.menuAudio, c.menuAudio);
        EXPECT_EQ(host.startResets, c.startResets);
        EXPECT_EQ(host.menuCursors, 1) << "the menus' cursor shows, whatever comes next";
        // Only the level map case keeps its goal bits, so there the level has not been torn down.
        EXPECT_EQ((GameSession().rules.goalFlags & Maze::kGoalBits) == 0, c.tornDown) << "the teardown clears the goal";
        if (std::string(c.screen) == screen::kLevelMap)
            EXPECT_EQ(map->level, 11);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        // Keeps one case's errors from being reported again in the next.
        errors.clear();
    }
}

TEST_F(GameOverModeTest, AFailedSaveIsToldAndTheOldFileKept)
{
    SeriesMaze(20, 4, true);
    // Record and level are both 4, so this is a first win and a save has to be tried.
    WriteRecord(4);
    const Bytes before = Read(kPrefsFile);
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directories(Path(std::string(kPrefsFile) + ".new"));
    PlayGameOver();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("could not be saved"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ANNE.dat"), std::string::npos) << errors[0];
    EXPECT_EQ(Read(kPrefsFile), before);
    EXPECT_EQ(PendingName(), screen::kRun) << "the game goes on";
}

TEST_F(GameOverModeTest, TournamentMovesItsListOnToTheScoreTable)
{
    struct Case {
        std::uint32_t entry;
        bool nextMaze;
        std::uint32_t fileIndex;
    };
    for (const Case& c : { Case { 0, true, 1 }, Case { 1, true, 2 }, Case { 2, false, 2 } }) {
        SCOPED_TRACE(c.entry);
        WriteList("SAVES/", 3, c.entry);
        Maze& maze = GameSession();
        maze.rules.goalFlags = Maze::kSingleTournament | Maze::kGoalShare;
        maze.players.playerCount = 2;
        maze.SetFileName(LevelFile(c.entry).c_str());
        // Set to the opposite of what is expected, so the check passes only if the mode itself
        // writes it.
        score->nextMaze = !c.nextMaze;
        PlayGameOver();
        EXPECT_EQ(PendingName(), screen::kScore);
        EXPECT_EQ(score->nextMaze, c.nextMaze);
        EXPECT_EQ(maze.GetFileName(), LevelFile(c.fileIndex));
        MazeList saved;
        saved.LoadFile("");
        // The entry moves on even after the last maze: entry 2 of 3 is saved as 3, one past the
        // end, while the session keeps the maze it has.
        EXPECT_EQ(saved.currentEntry, c.entry + 1);
        EXPECT_NE(maze.rules.goalFlags & Maze::kGoalBits, 0u) << "the score table tears the level down";
        EXPECT_EQ(host.menuAudio, 0);
    }
}

} // namespace
} // namespace game::test
