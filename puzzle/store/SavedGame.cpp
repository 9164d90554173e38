/*
 * Converts a game to and from its fixed binary layout, checking values on the way in but not on
 * the way out.
 */
#include "puzzle/store/SavedGame.h"

#include "platform/bytes/LittleEndian.h"
#include "puzzle/board/Scoring.h"

namespace puzzle {

namespace {

std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // There is no bounds check here: ParseSavedGame must test the length first.
    return static_cast<std::int32_t>(platform::LoadLE32(bytes.data() + offset));
}

void WriteI32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    platform::AppendLE32(out, static_cast<std::uint32_t>(value));
}

constexpr std::size_t kScoreOffset = 0;
constexpr std::size_t kTricksOffset = 4;
constexpr std::size_t kBoardOffset = 8;

} // namespace

SavedGameStatus ParseSavedGame(std::span<const std::uint8_t> bytes, SavedGame& game)
{
    if (bytes.size() < SavedGame::kFileSize)
        return SavedGameStatus::NoGame;
    // Parsing fills a local, so the caller's game stays unchanged unless the result is Ok.
    SavedGame read;
    read.score = ReadI32(bytes, kScoreOffset);
    read.tricks = ReadI32(bytes, kTricksOffset);
    for (int cell = 0; cell < kCellCount; ++cell)
        read.board[cell] = static_cast<std::int8_t>(bytes[kBoardOffset + cell]);
    // This comes before the damage checks, so a zero score means no game even when the tricks or
    // cells are out of range.
    if (read.score == 0)
        return SavedGameStatus::NoGame;
    if (read.score < 0 || read.tricks < 0 || read.score > kMaxScore || read.tricks > kMaxTricks)
        return SavedGameStatus::Damaged;
    // Cells are checked because they would otherwise enter the board as impossible colours.
    for (const std::int8_t cell : read.board)
        if (cell != kEmpty && !IsGemColour(cell))
            return SavedGameStatus::Damaged;
    game = read;
    return SavedGameStatus::Ok;
}

std::vector<std::uint8_t> FormatSavedGame(const SavedGame& game)
{
    std::vector<std::uint8_t> out;
    out.reserve(SavedGame::kFileSize);
    WriteI32(out, game.score);
    WriteI32(out, game.tricks);
    for (const std::int8_t cell : game.board)
        out.push_back(static_cast<std::uint8_t>(cell));
    return out;
}

} // namespace puzzle
