#pragma once

#include "puzzle/board/BoardGeometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace puzzle {

// The game in progress as the saved-game file holds it: 89 bytes, little-endian, no header:
// score (int32), tricks (int32), then one signed byte per cell, row-major.
struct SavedGame {
    static constexpr std::size_t kFileSize = 4 + 4 + kCellCount;

    std::int32_t score = 0;
    std::int32_t tricks = 0;
    BoardCells board {};
};

enum class SavedGameStatus {
    Ok,
    NoGame, // missing, shorter than a saved game, or without points: silently start a new game
    Damaged, // values no game can reach: start a new game and say why
};

// Reads the first 89 bytes; anything after them is ignored. A score of 0 marks "no game"; a
// score or trick count below 0 or above the game's limits (kMaxScore, kMaxTricks), or a cell
// outside 0..7, marks the file as damaged.
[[nodiscard]] SavedGameStatus ParseSavedGame(std::span<const std::uint8_t> bytes, SavedGame& game);
// The 89 bytes of a saved game, field for field as ParseSavedGame reads them.
std::vector<std::uint8_t> FormatSavedGame(const SavedGame& game);

} // namespace puzzle
