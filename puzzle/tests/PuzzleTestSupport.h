#pragma once

#include "platform/registry/RegistryStore.h"
#include "puzzle/headless/GameDriver.h"
#include "puzzle/store/SavedGame.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace puzzle::test {

using testsupport::TempFolder;

// A board written as nine rows of nine characters: '.' empty, '1'..'7' a gem of that colour.
using BoardRows = std::array<const char*, 9>;

inline SavedGame Position(const BoardRows& rows, std::int32_t score = 1, std::int32_t tricks = 0)
{
    SavedGame game;
    game.score = score;
    game.tricks = tricks;
    for (int row = 0; row < kBoardSize; ++row)
        for (int col = 0; col < kBoardSize; ++col) {
            const char c = rows[row][col];
            game.board[CellIndex(col, row)] = static_cast<std::int8_t>(c == '.' ? 0 : c - '0');
        }
    return game;
}

// A full board in which no two neighbours along a row, column or diagonal share a colour, so no
// drop or move on it can make a line unless a test places one. Uses colours 2..6 only.
inline SavedGame LineFreeFullBoard(std::int32_t score = 1)
{
    SavedGame game;
    game.score = score;
    for (int row = 0; row < kBoardSize; ++row)
        for (int col = 0; col < kBoardSize; ++col)
            game.board[CellIndex(col, row)] = static_cast<std::int8_t>(2 + (col + 2 * row) % 5);
    return game;
}

// A driver over a private registry and save folder, with the clock at `start` milliseconds.
struct DriverFixture {
    explicit DriverFixture(std::uint32_t start = 1000, std::string name = "Tester")
        : registry(folder.File("registry.txt"))
        , driver(std::make_unique<GameDriver>(registry, folder.Path().string(), start, std::move(name)))
    {
    }
    CGameBoard& Board() { return driver->Board(); }

    TempFolder folder;
    platform::RegistryStore registry;
    std::unique_ptr<GameDriver> driver;
};

// The scene holds gem objects exactly on the occupied cells, each in the cell's colour.
inline void ExpectSceneMatchesBoard(const CGameBoard& board, const HeadlessScene& scene)
{
    for (int cell = 0; cell < kCellCount; ++cell) {
        SCOPED_TRACE(cell);
        const auto& gem = scene.GemAt(cell);
        ASSERT_EQ(gem.has_value(), board.Board()[cell] != kEmpty);
        if (gem) {
            EXPECT_EQ(gem->colour, board.Board()[cell]);
        }
    }
}

} // namespace puzzle::test
