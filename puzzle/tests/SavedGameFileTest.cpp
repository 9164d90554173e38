/*
 * Checks the saved game on disk, in a temporary folder per test: a written game reads back the
 * same and leaves no other file behind, a removed one reads as no game, and a failed write leaves
 * the old file as it was.
 */
#include "puzzle/store/SavedGameFile.h"

#include "PuzzleTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace puzzle {
namespace {

using test::TempFolder;

// Reads the raw bytes in binary mode, so the comparison doesn't depend on the file being a valid
// game.
std::vector<char> Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(SavedGameFile, WritesAndReadsBackBesideTheProgram)
{
    TempFolder folder;
    const SavedGameFile file(folder.Path().string());
    EXPECT_EQ(file.Path(), folder.File("Lumo.sav"));
    SavedGame game = test::LineFreeFullBoard(321);
    game.tricks = 4;
    ASSERT_EQ(file.Write(game), 0u);
    // Two 4-byte numbers and 81 cells of one byte each.
    EXPECT_EQ(std::filesystem::file_size(file.Path()), 89u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file may be left behind";

    SavedGame read;
    ASSERT_EQ(file.Read(read), SavedGameStatus::Ok);
    EXPECT_EQ(read.score, 321);
    EXPECT_EQ(read.tricks, 4);
    EXPECT_EQ(read.board, game.board);

    file.Remove();
    EXPECT_EQ(file.Read(read), SavedGameStatus::NoGame);
}

TEST(SavedGameFile, FailedWriteKeepsThePreviousGame)
{
    TempFolder folder;
    const SavedGameFile file(folder.Path().string());
    ASSERT_EQ(file.Write(test::LineFreeFullBoard(10)), 0u);
    const std::vector<char> before = Contents(file.Path());

    // A folder where the new file should go makes the write fail.
    std::filesystem::create_directory(file.Path() + ".new");
    EXPECT_NE(file.Write(test::LineFreeFullBoard(99)), 0u);
    // Comparing bytes shows that the old file wasn't even partly overwritten.
    EXPECT_EQ(Contents(file.Path()), before);
}

} // namespace
} // namespace puzzle
