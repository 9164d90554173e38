/*
 * Runs whole games against real files in a temporary folder to check what survives from one
 * program start to the next. A DriverFixture owns the folder and registry, and Restart opens
 * another GameDriver on both to play the later start. Where a test needs a particular outcome, it
 * restores a prepared position and makes one move instead of playing up to it. The tests cover
 * saving, loading, refused files, limits and high scores.
 */
#include "PuzzleTestSupport.h"
#include "puzzle/board/Scoring.h"
#include "puzzle/game/CGameBoard.h"
#include "puzzle/headless/MovePlanner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace puzzle {
namespace {

using test::DriverFixture;
using test::ExpectSceneMatchesBoard;

// Plays `moves` moves with the simple player; false when the board refused one.
bool Play(GameDriver& driver, int moves)
{
    // A game that ends early still counts as played; false means that no move was found or that
    // the board refused one.
    for (int i = 0; i < moves && !driver.Board().GameOver(); ++i) {
        const auto move = ChooseMove(driver.Board().Board());
        if (!move || !driver.Move(move->from, move->to))
            return false;
    }
    return true;
}

// A driver that shares the fixture's folder and registry, like the next start of the program.
std::unique_ptr<GameDriver> Restart(DriverFixture& fx, std::uint32_t start = 99)
{
    return std::make_unique<GameDriver>(fx.registry, fx.folder.Path().string(), start, "Again");
}

TEST(CGameBoardPersistence, SavedGameLoadsAtRestAndContinuesIdentically)
{
    DriverFixture fx(4242);
    fx.Board().NewGame();
    // The new game has to come to rest before the first move is made.
    ASSERT_TRUE(fx.driver->Settle());
    ASSERT_TRUE(Play(*fx.driver, 12));
    // A game without points leaves no file, so the loads below would fail for the wrong reason.
    ASSERT_GT(fx.Board().Score(), 0) << "pick a start whose first moves score";
    fx.Board().SaveGame();

    std::vector<std::unique_ptr<GameDriver>> runs;
    // Two loads of the same file with different start values must play out alike.
    for (int run = 0; run < 2; ++run) {
        runs.push_back(Restart(fx, 100 + run)); // the clock must not matter to a loaded game
        CGameBoard& board = runs.back()->Board();
        ASSERT_TRUE(board.LoadGame());
        EXPECT_EQ(board.Board(), fx.Board().Board());
        EXPECT_EQ(board.Score(), fx.Board().Score());
        EXPECT_EQ(board.Tricks(), fx.Board().Tricks());
        // The file holds only score, tricks and cells, so the last gain starts again at 0.
        EXPECT_EQ(board.LastGain(), 0);
        EXPECT_EQ(board.State(), TurnState::Idle);
        // Loading puts the generator in its fixed initial state, which is what lets both runs
        // continue identically.
        EXPECT_EQ(board.Random().State(), platform::SeededRandom::kInitialState);
        ExpectSceneMatchesBoard(board, runs.back()->Scene());
        ASSERT_TRUE(Play(*runs.back(), 15));
    }
    EXPECT_EQ(runs[0]->Board().Board(), runs[1]->Board().Board());
    EXPECT_EQ(runs[0]->Board().Score(), runs[1]->Board().Score());
}

TEST(CGameBoardPersistence, OnlyAGameInProgressWithPointsLeavesAFile)
{
    const struct {
        const char* name;
        bool scoreSomething;
        bool endGame;
        bool fileRemains;
    } cases[] = {
        { "game in progress with points", true, false, true },
        { "game without points", false, false, false },
        { "game over", true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriverFixture fx;
        {
            // An older file is put in place first, so the cases that must leave none prove that
            // SaveGame removes it.
            std::ofstream old(fx.Board().GetSaveFilePath(), std::ios::binary);
            old << "an older saved game";
        }
        if (c.endGame) {
            // A full board with one cell freed at row 7, column 8 allows a last move from the cell
            // below, and that turn ends the game.
            SavedGame position = test::LineFreeFullBoard(5);
            position.board[CellIndex(7, 8)] = kEmpty;
            ASSERT_TRUE(fx.Board().RestorePosition(position));
            ASSERT_TRUE(fx.driver->Move({ 8, 8 }, { 7, 8 }));
            ASSERT_TRUE(fx.Board().GameOver());
        } else if (c.scoreSomething) {
            // Row 4 holds four gems of colour 1 in columns 0 to 3; moving the fifth from row 6,
            // column 6 to column 4 completes a line of five and scores.
            ASSERT_TRUE(fx.Board().RestorePosition(test::Position({ ".........", ".........", ".........", ".........",
                "1111.....", ".........", "......1..", ".........", "........." })));
            ASSERT_TRUE(fx.driver->Move({ 6, 6 }, { 4, 4 }));
            ASSERT_GT(fx.Board().Score(), 0);
        } else {
            fx.Board().NewGame();
        }
        fx.Board().SaveGame();
        EXPECT_EQ(std::filesystem::exists(fx.Board().GetSaveFilePath()), c.fileRemains);
        if (c.fileRemains) {
            // The full 89 bytes show that the short older text was replaced, not kept.
            EXPECT_EQ(std::filesystem::file_size(fx.Board().GetSaveFilePath()), 89u);
        }
    }
}

TEST(CGameBoardPersistence, SavingBeforeAnyGameLeavesTheFileAlone)
{
    // Start-up can fail before a game is loaded or started; ending then must not touch the file.
    DriverFixture fx;
    {
        std::ofstream old(fx.Board().GetSaveFilePath(), std::ios::binary);
        old << "keep me";
    }
    // No game was started, loaded or restored on this board, so there is nothing to save.
    fx.Board().SaveGame();
    std::ifstream in(fx.Board().GetSaveFilePath());
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

TEST(CGameBoardPersistence, UnusableFilesStartANewGame)
{
    // Missing, short and zero-score files are refused silently; those with impossible values are
    // refused with a message. The short file is filled with ones, so its length alone disqualifies
    // it.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool present;
        bool message;
    } cases[] = {
        { "no file", {}, false, false },
        { "short file", std::vector<std::uint8_t>(40, 1), true, false },
        { "score 0", std::vector<std::uint8_t>(89, 0), true, false },
        { "a gem colour out of range",
            [] {
                std::vector<std::uint8_t> bytes = FormatSavedGame(test::LineFreeFullBoard(10));
                // Cells start at byte 8, so this is cell 17, row 1 and column 8; 9 lies above the
                // highest colour, 7.
                bytes[8 + 17] = 9;
                return bytes;
            }(),
            true, true },
        { "a score near the integer limit",
            FormatSavedGame(test::LineFreeFullBoard(std::numeric_limits<std::int32_t>::max() - 3)), true, true },
        { "a trick count near the integer limit",
            [] {
                SavedGame game = test::LineFreeFullBoard(10);
                // The score stays valid at 10, so the trick count alone makes this file damaged.
                game.tricks = std::numeric_limits<std::int32_t>::max();
                return FormatSavedGame(game);
            }(),
            true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriverFixture fx;
        if (c.present) {
            std::ofstream out(fx.Board().GetSaveFilePath(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        }
        EXPECT_FALSE(fx.Board().LoadGame());
        EXPECT_EQ(fx.driver->Dialogs().Messages().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(fx.driver->Dialogs().Messages()[0], kDamagedSaveMessage);
        }
        // A refused load must leave the board fit for a new game, which starts with three gems and
        // no points.
        fx.Board().NewGame();
        int gems = 0;
        for (const std::int8_t cell : fx.Board().Board())
            gems += cell != kEmpty;
        EXPECT_EQ(gems, 3);
        EXPECT_EQ(fx.Board().Score(), 0);
        ExpectSceneMatchesBoard(fx.Board(), fx.driver->Scene());
    }
}

TEST(CGameBoardPersistence, ScoreAndTricksStopAtTheLimitAndStillSave)
{
    DriverFixture fx;
    // Starts one point below the score limit and exactly at the trick limit, so the line completed
    // next tests both caps.
    ASSERT_TRUE(
        fx.Board().RestorePosition(test::Position({ ".........", ".........", ".........", ".........", "1111.....",
                                                      ".........", "......1..", ".........", "........." },
            kMaxScore - 1, kMaxTricks)));
    ASSERT_TRUE(fx.driver->Move({ 6, 6 }, { 4, 4 }));
    EXPECT_EQ(fx.Board().Score(), kMaxScore);
    EXPECT_EQ(fx.Board().Tricks(), kMaxTricks);
    fx.Board().SaveGame();
    auto next = Restart(fx);
    // Values equal to the limits must load, since ParseSavedGame rejects only those above them.
    ASSERT_TRUE(next->Board().LoadGame());
    EXPECT_EQ(next->Board().Score(), kMaxScore);
    EXPECT_EQ(next->Board().Tricks(), kMaxTricks);
    EXPECT_TRUE(next->Dialogs().Messages().empty());
}

TEST(CGameBoardPersistence, ASaveThatCannotBeWrittenIsReported)
{
    const struct {
        const char* name;
        bool directoryInTheWay;
    } cases[] = { { "missing folder", false }, { "a directory in the way", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        platform::RegistryStore registry(folder.File("registry.txt"));
        // The folder "gone" is not created, so the temporary file cannot be opened there. In the
        // other case the temporary file can be written, but it cannot be renamed over a directory.
        const std::filesystem::path saveFolder = c.directoryInTheWay ? folder.Path() : folder.Path() / "gone";
        GameDriver driver(registry, saveFolder.string(), 1000, "Tester");
        if (c.directoryInTheWay)
            std::filesystem::create_directory(driver.Board().GetSaveFilePath());
        // A score above 0 is needed, as a game without points would not be written at all.
        ASSERT_TRUE(driver.Board().RestorePosition(test::LineFreeFullBoard(12)));
        driver.Board().SaveGame();
        ASSERT_EQ(driver.Dialogs().Messages().size(), 1u);
        EXPECT_EQ(driver.Dialogs().Messages()[0], kSaveFailedMessage + driver.Board().GetSaveFilePath());
        // Holds in both cases: the path is either absent or still the directory.
        EXPECT_FALSE(std::filesystem::is_regular_file(driver.Board().GetSaveFilePath()));
    }
}

TEST(CGameBoardPersistence, SceneFailureWhileLoadingRefusesTheGame)
{
    DriverFixture fx;
    // Written directly through SavedGameFile, so the fixture's own board has not touched the scene
    // before the load.
    ASSERT_EQ(SavedGameFile(fx.folder.Path().string()).Write(test::LineFreeFullBoard(10)), 0u);
    // The full board needs far more than five gems, so creation fails partway through loading.
    fx.driver->Scene().FailCreateAfter(5);
    EXPECT_FALSE(fx.Board().LoadGame());
    // A limit of 1000 exceeds the 81 cells and so lifts the failure for the new game.
    fx.driver->Scene().FailCreateAfter(1000);
    fx.Board().NewGame();
    // Gems left over from the abandoned load would show up as a mismatch here.
    ExpectSceneMatchesBoard(fx.Board(), fx.driver->Scene());
}

TEST(CGameBoardPersistence, HighScoresSurviveARestart)
{
    // The empty player name is deliberate: the entry must still be found after the restart,
    // because a stored empty name counts as an entry.
    DriverFixture fx(1000, "");
    SavedGame position = test::LineFreeFullBoard(20);
    position.board[CellIndex(7, 8)] = kEmpty;
    ASSERT_TRUE(fx.Board().RestorePosition(position));
    // The move completes no line, so the score that enters the table is still 20.
    ASSERT_TRUE(fx.driver->Move({ 8, 8 }, { 7, 8 }));
    ASSERT_TRUE(fx.Board().GameOver());

    auto next = Restart(fx);
    next->Board().ReadHighScores();
    EXPECT_EQ(next->Board().HighScores().Entries(), (std::vector<HighScoreEntry> { { "", 20 } }));
}

} // namespace
} // namespace puzzle
