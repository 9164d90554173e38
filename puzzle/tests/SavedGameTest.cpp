/*
 * Checks the byte form of a saved game in memory, without touching the disk. One test fixes the
 * layout by looking at single bytes and then reads them back. The other feeds whole, cut and
 * altered files to the parser and expects one of three answers: a good game, no game, or a damaged
 * one. A game passed to the parser may change only when the answer is good.
 */
#include "puzzle/store/SavedGame.h"

#include "puzzle/board/Scoring.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace puzzle {
namespace {

// Fills the board with the valid values 0 to 7 in turn, so a case fails only for what it alters. A
// smaller size cuts the file. A larger one adds 0xEE bytes, which would be bad cells if the parser
// took them for part of the board.
std::vector<std::uint8_t> File(std::int32_t score, std::int32_t tricks, std::size_t size = SavedGame::kFileSize)
{
    SavedGame game;
    game.score = score;
    game.tricks = tricks;
    for (int cell = 0; cell < kCellCount; ++cell)
        game.board[cell] = static_cast<std::int8_t>(cell % 8);
    std::vector<std::uint8_t> bytes = FormatSavedGame(game);
    bytes.resize(size, 0xEE);
    return bytes;
}

TEST(SavedGame, WritesScoreTricksAndBoardLittleEndian)
{
    SavedGame game;
    // Four different bytes, so a wrong byte order can't go unnoticed.
    game.score = 0x01020304;
    game.tricks = 2;
    game.board[0] = 7;
    game.board[80] = 1;
    const std::vector<std::uint8_t> bytes = FormatSavedGame(game);
    ASSERT_EQ(bytes.size(), 89u);
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::uint8_t> { 0x04, 0x03, 0x02, 0x01, 2, 0, 0, 0, 7 }));
    // Cells start at byte 8, so cell 80 is byte 88, the last one.
    EXPECT_EQ(bytes[88], 1);

    SavedGame read;
    ASSERT_EQ(ParseSavedGame(bytes, read), SavedGameStatus::Ok);
    EXPECT_EQ(read.score, game.score);
    EXPECT_EQ(read.tricks, game.tricks);
    EXPECT_EQ(read.board, game.board);
}

TEST(SavedGame, JudgesEveryFieldAgainstTheGamesLimits)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        SavedGameStatus status;
    };
    // A short file or a score of 0 means there is no game to resume, even with 3 tricks. Values
    // outside the limits mean damage. The limits themselves still count as valid.
    std::vector<Case> cases = {
        { "a whole file", File(12, 1), SavedGameStatus::Ok },
        { "a longer file: the first 89 bytes count", File(12, 1, 120), SavedGameStatus::Ok },
        { "one byte short", File(12, 1, 88), SavedGameStatus::NoGame },
        { "empty", {}, SavedGameStatus::NoGame },
        { "score 0 is no game", File(0, 3), SavedGameStatus::NoGame },
        { "negative score", File(-5, 0), SavedGameStatus::Damaged },
        { "negative tricks", File(5, -1), SavedGameStatus::Damaged },
        { "score and tricks at the game's limits", File(kMaxScore, kMaxTricks), SavedGameStatus::Ok },
        { "score above the limit", File(kMaxScore + 1, 0), SavedGameStatus::Damaged },
        { "tricks above the limit", File(5, kMaxTricks + 1), SavedGameStatus::Damaged },
        { "score at the integer limit", File(std::numeric_limits<std::int32_t>::max(), 0), SavedGameStatus::Damaged },
        { "tricks at the integer limit", File(5, std::numeric_limits<std::int32_t>::max()), SavedGameStatus::Damaged },
    };
    // 8 is the first value past the range, 127 the largest signed byte, and 0xFF reads as -1 in a
    // signed cell.
    for (const std::uint8_t badCell : { std::uint8_t { 8 }, std::uint8_t { 127 }, std::uint8_t { 0xFF } }) {
        std::vector<std::uint8_t> bytes = File(9, 0);
        // Cell 40, in the middle of the board, after the 8 bytes of score and tricks.
        bytes[8 + 40] = badCell;
        cases.push_back({ "a cell outside 0..7", bytes, SavedGameStatus::Damaged });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedGame game;
        // A score that no case holds, so any write by the parser shows.
        game.score = -99;
        EXPECT_EQ(ParseSavedGame(c.bytes, game), c.status);
        if (c.status != SavedGameStatus::Ok) {
            EXPECT_EQ(game.score, -99) << "a refused file must not change the game";
        }
    }
}

} // namespace
} // namespace puzzle
