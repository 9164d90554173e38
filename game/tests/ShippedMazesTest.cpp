// The mazes and themes of the installation tree: every cache is what its source gives today, byte
// for byte, every maze can be solved, and the series list holds the levels in order.
#include "engine/core/File.h"
#include "engine/core/FileList.h"
#include "game/files/MazeFolders.h"
#include "game/files/MazeList.h"
#include "game/files/Theme.h"
#include "game/maze/Maze.h"
#include "game/testing/GameTestSupport.h"
#include "platform/fs/FileHandle.h"
#include "platform/fs/WindowsPath.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace game::test {
namespace {

// Reads the installation tree but writes its rebuilt caches to the data folder of the test.
class ShippedMazesTest : public FilesTest {
protected:
    void SetUp() override
    {
        const char* dist = std::getenv("ZORBY_DIST");
        // Skipping in SetUp keeps the test body from running, so a machine without a tree reports
        // skipped tests, not failures.
        if (!dist)
            GTEST_SKIP() << "ZORBY_DIST names no installation tree";
        dist_ = std::string(dist) + "/";
        ASSERT_TRUE(std::filesystem::exists(dist_ + "DATA/MAZES")) << "the build writes the maze caches";
    }

    // The set name is joined directly to the pattern, so it has to bring its own trailing
    // separator.
    std::vector<std::string> Sources(const char* set) const
    {
        engine::FileList files;
        files.Init();
        files.pattern = dist_ + "DATARAW\\" + set + "*.maz";
        files.Scan();
        // The scan's results are the first count entries, so the copy stops there and not at the
        // end of names.
        return { files.names.begin(), files.names.begin() + static_cast<long>(files.count) };
    }

    static std::string FileBytes(const std::string& path)
    {
        // The paths mix both kinds of slash, so they are resolved for the platform first. Binary
        // mode keeps line-end bytes unchanged for the comparison.
        std::ifstream in(platform::fs::ResolvePath(path), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    // Parses the source and writes its cache in the test's folder; the cache's bytes.
    std::string Rebuild(const std::string& folder, const std::string& name, engine::Object& into)
    {
        // Works for mazes and themes alike, since both parse from text and save as an object. The
        // parsed result stays in the caller's object, and each call overwrites the same "rebuilt"
        // file.
        engine::File source;
        EXPECT_TRUE(source.Open(folder.c_str(), name.c_str(), engine::File::kRead, false)) << name;
        into.ParseText(source);
        EXPECT_FALSE(source.HasError()) << name;
        engine::BinaryFile cache;
        EXPECT_TRUE(cache.Create(engine::DataFolder.c_str(), "rebuilt", kMazeFileTitle));
        into.Save(cache);
        // The cache must be closed before it is read back, or bytes that are still buffered could
        // be missing.
        EXPECT_TRUE(cache.Close());
        return FileBytes(engine::DataFolder + "rebuilt");
    }

    std::string dist_;
};

// The cells a start cell reaches without passing a wall (false walls let characters through).
std::set<std::uint32_t> Reachable(const Maze& maze, std::uint32_t start)
{
    // The width also serves as the number of rows below, so the search expects a square maze.
    const std::uint32_t n = maze.rules.width;
    // A cell's wall A stands between it and the cell to its right, its wall B between it and the
    // cell below. Kinds 0 and 3 let the search through.
    auto open = [&](std::uint32_t cell, WallGrid grid) {
        const CellPieces pieces = maze.Pieces().GetCell(cell);
        const std::uint16_t kind = grid == WallGrid::A ? pieces.wallAKind : pieces.wallBKind;
        return kind == 0 || kind == 3;
    };
    std::set<std::uint32_t> seen { start };
    std::vector<std::uint32_t> todo { start };
    while (!todo.empty()) {
        const std::uint32_t cell = todo.back();
        todo.pop_back();
        const std::uint32_t r = cell / n;
        const std::uint32_t c = cell % n;
        std::vector<std::uint32_t> next;
        // The column checks keep a step from wrapping into another row. With width 8, cell 10 is
        // row 1, column 2: its right neighbour 11 is guarded by wall A of 10, its left neighbour 9
        // by wall A of 9, cell 18 below by wall B of 10 and cell 2 above by wall B of 2.
        if (c + 1 < n && open(cell, WallGrid::A))
            next.push_back(cell + 1);
        if (c > 0 && open(cell - 1, WallGrid::A))
            next.push_back(cell - 1);
        if (r + 1 < n && open(cell, WallGrid::B))
            next.push_back(cell + n);
        if (r > 0 && open(cell - n, WallGrid::B))
            next.push_back(cell - n);
        for (const std::uint32_t to : next) {
            // The insertion succeeds just the first time a cell is met, so no cell is queued twice
            // and the loop ends even when the maze has circles.
            if (seen.insert(to).second)
                todo.push_back(to);
        }
    }
    return seen;
}

TEST_F(ShippedMazesTest, EveryCacheIsItsSourceRebuiltAndEveryMazeIsSolvable)
{
    int mazes = 0;
    for (const char* set : kMazeSetFolders) {
        for (const std::string& name : Sources(set)) {
            SCOPED_TRACE(std::string(set) + name);
            Maze parsed;
            const std::string rebuilt = Rebuild(dist_ + "DATARAW\\" + set, name, parsed);
            const std::string shipped = FileBytes(dist_ + "DATA\\" + set + name);
            EXPECT_EQ(rebuilt.size(), shipped.size());
            // Compared inside EXPECT_TRUE so that a failure prints the message and not two binary
            // files.
            EXPECT_TRUE(rebuilt == shipped) << "the shipped cache differs from its source";

            // The shipped cache, read as the game reads it.
            Maze maze;
            engine::BinaryFile file;
            ASSERT_TRUE(file.Open((dist_ + "DATA\\" + set).c_str(), name.c_str()));
            maze.Load(file);
            ASSERT_FALSE(file.HasError());
            EXPECT_EQ(maze.players.startCellCount, maze.players.playerCount) << "one start cell per player";
            for (std::uint32_t slot = 0; slot < maze.players.playerCount; ++slot) {
                const std::uint32_t start
                    = maze.players.slots[slot].row * maze.rules.width + maze.players.slots[slot].column;
                // Reaching every cell from every start is stronger than reaching one goal:
                // wherever the cheese or another player stands, there is a way to it. The start
                // cell itself counts, so an open 8 by 8 maze gives 64.
                EXPECT_EQ(Reachable(maze, start).size(), maze.rules.cellCount)
                    << "from the start cell of slot " << slot;
            }
            if (maze.rules.goalFlags & Maze::kGoalCheese) {
                // The sum is zero just for column 0, row 0, which is the value refused here.
                EXPECT_NE(maze.rules.cheeseColumn + maze.rules.cheeseRow, 0u) << "the cheese has a cell of its own";
            }
            ++mazes;
        }
    }
    EXPECT_GE(mazes, 50 + 2);
    EXPECT_TRUE(Sources(kMazeSetFolders[3]).empty()) << "the USER set ships empty";
}

TEST_F(ShippedMazesTest, SeriesListHoldsTheLevelsInOrder)
{
    // The list is read from the tree, while the saves folder points into the test's own folder, so
    // progress saved elsewhere plays no part.
    engine::DataRawFolder = dist_ + "DATARAW\\";
    engine::SavesFolder = env.folder.Prefix() + "SAVES\\";
    MazeList list;
    list.LoadFile(kMazeSetFolders[0]);
    EXPECT_TRUE(errors.empty());
    ASSERT_GE(list.count, 50u) << "the level map's unlock points 11, 21, 31 and 41 all exist";
    std::uint32_t width = 8;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const MazeConfig& entry = *list.GetEntry(i);
        char expected[24]; // room for any 32-bit number
        // Numbering starts at 1 with at least two digits, so entry 0 must be Level01.maz and entry
        // 9 Level10.maz.
        std::snprintf(expected, sizeof expected, "Level%02u.maz", i + 1);
        EXPECT_EQ(entry.GetFileName(), expected);
        // Equal widths may follow each other, but a level may never be narrower than the one
        // before it. The checks after the loop fix the ends at 8 and 16.
        EXPECT_GE(entry.width, width) << "levels grow";
        width = entry.width;
    }
    EXPECT_EQ(list.GetEntry(0)->width, 8u);
    EXPECT_EQ(list.GetEntry(list.count - 1)->width, 16u);

    MazeList party;
    party.LoadFile(kMazeSetFolders[2]);
    // The set drops repeats, so the comparison demands at least one party maze for each player
    // count from 2 to 8 and none for another.
    std::set<std::uint32_t> players;
    for (std::uint32_t i = 0; i < party.count; ++i)
        players.insert(party.GetEntry(i)->startCellCount);
    EXPECT_EQ(players, (std::set<std::uint32_t> { 2, 3, 4, 5, 6, 7, 8 }));
}

TEST_F(ShippedMazesTest, ThemesAreTheirSourcesAndNameInstalledFiles)
{
    engine::FileList files;
    files.Init();
    files.pattern = dist_ + "DATARAW\\*.zkt";
    files.Scan();
    std::set<std::string> names(files.names.begin(), files.names.begin() + static_cast<long>(files.count));
    EXPECT_TRUE(names.contains("Default.zkt"));
    EXPECT_GE(names.size(), 4u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Theme theme;
        EXPECT_TRUE(Rebuild(dist_ + "DATARAW\\", name, theme) == FileBytes(dist_ + "DATA\\" + name));
        // The names are gathered first so that one loop can check them all, and each failure
        // prints the missing file.
        std::vector<std::string> art = { std::string(Text(theme.backdrop)), std::string(Text(theme.slipperyOverlay)),
            std::string(Text(theme.stickyOverlay)) };
        for (const auto& texture : theme.textures)
            art.emplace_back(Text(texture));
        for (const std::string& picture : art)
            EXPECT_TRUE(platform::fs::FileExists(dist_ + "ART\\" + picture)) << picture;
        std::vector<std::string> audio = { std::string(Text(theme.extraTrack)) };
        for (const auto& track : theme.music)
            audio.emplace_back(Text(track));
        for (const auto& sound : theme.sounds)
            audio.emplace_back(Text(sound));
        for (const std::string& wave : audio)
            EXPECT_TRUE(platform::fs::FileExists(dist_ + "AUDIO\\" + wave)) << wave;
    }
    // Every maze names a theme that is installed.
    for (const char* set : kMazeSetFolders) {
        for (const std::string& maze : Sources(set)) {
            Maze parsed;
            engine::File source;
            ASSERT_TRUE(source.Open((dist_ + "DATARAW\\" + set).c_str(), maze.c_str(), engine::File::kRead, false));
            // Parsing the source is enough to learn the theme, and no cache is written. The file
            // looked for is the theme's cache in DATA, not its source.
            parsed.ParseText(source);
            EXPECT_TRUE(platform::fs::FileExists(dist_ + "DATA\\" + std::string(parsed.GetThemeFile()))) << maze;
        }
    }
}

} // namespace
} // namespace game::test
