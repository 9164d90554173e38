/*
 * Tests how a maze is read from a comma-separated source sheet, and when a binary cache file is
 * read in its place. The first tests build a sheet cell by cell, write it out, parse it and
 * compare the maze's rules, players and pieces, or the error left on the file. The load rule tests
 * go through the maze's own file lookup instead: they lay caches and sources into set folders with
 * chosen ages, load by bare file name and tell from the resulting maze name which file was read.
 * Sounds are shared between tests through one manager, so the base fixture empties it before and
 * after each.
 */
#include "engine/core/File.h"
#include "engine/sound/SoundMgr.h"
#include "game/files/GameErrors.h"
#include "game/files/MazeFolders.h"
#include "game/maze/Maze.h"
#include "game/testing/GameTestSupport.h"
#include "game/tests/MazeSheet.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class MazeSourceTest : public FilesTest {
protected:
    // A PORTALIN sound left behind by an earlier maze would satisfy the HasSound check in
    // RowsCodesAndWalls, and a leftover SLIPL would fail it; hence the deletion at both ends.
    MazeSourceTest() { engine::SoundManager().DeleteAllSounds(); }
    ~MazeSourceTest() override { engine::SoundManager().DeleteAllSounds(); }

    // Parses the sheet into the maze; the file's error word afterwards.
    engine::ErrorCode Parse(Maze& maze, const MazeSheet& sheet)
    {
        Write("DATARAW/test.csv", sheet.Text());
        engine::File file;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns an error code. A failed open is therefore reported, but the
        // parse still runs.
        EXPECT_TRUE(file.Open(engine::DataRawFolder.c_str(), "test.csv", engine::File::kRead, false));
        maze.ParseText(file);
        // ParseText reports a refusal through the file's error word, so the word has to be read
        // here, before the local file is destroyed.
        return file.GetError();
    }
};

TEST_F(MazeSourceTest, HeadLines)
{
    MazeSheet sheet(12);
    sheet.Set(1, 10, "Moon Walk")
        .Set(2, 3, "ignored")
        .Set(2, 10, "")
        .Set(2, 11, "  Walk   the\tmoon")
        .Set(4, 22, "3")
        .Set(5, 10, "TIME")
        .Set(5, 22, "77")
        .Set(5, 34, "1:05")
        .Set(7, 10, "AVeryLongThemeName.zkt")
        .Set(8, 10, "win.mpg");
    Maze maze;
    ASSERT_EQ(Parse(maze, sheet), engine::kNoError);
    EXPECT_EQ(maze.GetName(), "MOON WALK");
    EXPECT_EQ(maze.GetDescriptionText(), "Walk the moon") << "case kept, runs of blanks folded";
    EXPECT_EQ(maze.rules.width, 12u);
    EXPECT_EQ(maze.rules.cellCount, 144u);
    EXPECT_EQ(maze.players.playerCount, 3u);
    EXPECT_EQ(maze.rules.goalFlags, 0x1000u);
    // "1:05" is minutes and seconds: 1 * 60 + 5 = 65.
    EXPECT_EQ(maze.rules.timeLimit, 65u);
    EXPECT_EQ(maze.rules.share, 50u) << "TIME leaves the share alone";
    EXPECT_EQ(maze.GetThemeFile(), "AVERYLONGTHE") << "names are cut to 12 characters";
    EXPECT_EQ(maze.GetMovieFile(), "WIN.MPG");
    // The mask 0x1E picks the four camera bits, 0x02 to 0x10. A new maze starts with 0x0E, so the
    // parse has to clear 0x04 and 0x08 here as well as leave 0x02 set.
    EXPECT_EQ(maze.rules.playFlags & 0x1E, 0x02) << "no camera cell filled: only shot 0";
}

TEST_F(MazeSourceTest, GoalWords)
{
    // All rows get the same share and time cells, so the table shows which goal word takes which
    // value. BOTH is 0x1000 | 0x2000 and takes the two of them; 0x2000 alone takes the share, and
    // the goals with 0x1000 take the time, 2 * 60 + 30 = 150. RACE gives no goal flag, so the
    // share stays at its default of 50 and the time at 0. The lower-case "percent" shows that case
    // does not matter.
    const struct {
        const char* word;
        std::uint32_t goal;
        std::uint32_t share;
        std::uint32_t time;
    } cases[] = {
        { "BOTH", 0x3000, 66, 150 },
        { "percent", 0x2000, 66, 0 },
        { "TAG", 0x9000, 50, 150 },
        { "RACE", 0, 50, 0 },
    };
    for (const auto& c : cases) {
        MazeSheet sheet;
        sheet.Set(5, 10, c.word).Set(5, 22, "66").Set(5, 34, "2:30");
        Maze maze;
        ASSERT_EQ(Parse(maze, sheet), engine::kNoError) << c.word;
        EXPECT_EQ(maze.rules.goalFlags, c.goal) << c.word;
        EXPECT_EQ(maze.rules.share, c.share) << c.word;
        EXPECT_EQ(maze.rules.timeLimit, c.time) << c.word;
    }
}

TEST_F(MazeSourceTest, CameraCellsAreReadInEveryPlayMode)
{
    MazeSheet sheet;
    // Two filled cells replace the earlier choice of cameras: 0x42 loses its 0x02 and gains 0x04
    // and 0x10, while 0x40, outside the camera bits, is kept. The result is 0x54.
    sheet.Set(8, 28, "x").Set(8, 32, "x");
    Maze maze;
    // The flag 0x010 makes the parser keep the lobby's goal, time and players, as
    // NetworkPlayKeepsTheLobbySettings shows. The camera cells are not among the settings it
    // protects.
    maze.rules.goalFlags = 0x010;
    maze.rules.playFlags = 0x42;
    ASSERT_EQ(Parse(maze, sheet), engine::kNoError);
    EXPECT_EQ(maze.rules.playFlags, 0x40 | 0x04 | 0x10);
}

TEST_F(MazeSourceTest, PlayerLines)
{
    MazeSheet sheet;
    sheet.Set(4, 22, "4")
        .Set(11, 6, "0")
        .Set(11, 8, "2")
        .Set(11, 10, "kluft")
        .Set(11, 14, "AI")
        .Set(11, 16, "1")
        .Set(11, 22, "3")
        .Set(11, 24, "6")
        .Set(11, 30, "USER")
        .Set(11, 32, "0")
        .Set(12, 6, "1")
        .Set(12, 8, "4")
        .Set(12, 14, "HUMAN")
        .Set(12, 16, "2")
        .Set(12, 22, "9")
        .Set(12, 30, "AI");
    Maze maze;
    // Set before the parse, so that the check can tell a name left alone from one written by the
    // parser: AI gives "Computer" and USER gives "Player", but HUMAN writes none.
    maze.players.slots[1].SetName("KEPT");
    ASSERT_EQ(Parse(maze, sheet), engine::kNoError);
    EXPECT_EQ(maze.players.slots[0].hero, 1);
    EXPECT_EQ(maze.players.slots[0].colour, 2);
    EXPECT_EQ(maze.players.slots[0].controller, 1);
    EXPECT_EQ(maze.players.slots[0].GetName(), "Computer");
    EXPECT_EQ(maze.players.localSlot, 3u) << "the second player of line 11 is the local one";
    EXPECT_EQ(maze.players.slots[3].GetName(), "Player");
    EXPECT_EQ(maze.players.slots[3].colour, 6);
    EXPECT_EQ(maze.players.slots[1].GetName(), "KEPT") << "a first player of another kind keeps its name";
    EXPECT_EQ(maze.players.slots[1].controller, 2);
}

TEST_F(MazeSourceTest, SlotNamesOnlyOutsideMultiplayer)
{
    MazeSheet sheet;
    // In single play USER would rename the slot to "Player". Here only the colour from cell 8 may
    // arrive.
    sheet.Set(11, 14, "USER").Set(11, 8, "3");
    Maze maze;
    maze.rules.goalFlags = 0x100; // local multiplayer: settings apply, names do not
    maze.players.slots[0].SetName("PAD ONE");
    ASSERT_EQ(Parse(maze, sheet), engine::kNoError);
    EXPECT_EQ(maze.players.slots[0].colour, 3);
    EXPECT_EQ(maze.players.slots[0].GetName(), "PAD ONE");
}

TEST_F(MazeSourceTest, NetworkPlayKeepsTheLobbySettings)
{
    MazeSheet sheet;
    // Every value here differs from the lobby's, so a setting taken from the file by mistake shows
    // up: 2 players against 6, 60 seconds against 500, colour 4 against 7, controller 2 against 4.
    sheet.Set(4, 22, "2").Set(5, 10, "TIME").Set(5, 34, "1:00").Set(11, 8, "4").Set(11, 16, "2").Code(3, 3, "P0");
    Maze maze;
    maze.rules.goalFlags = 0x010 | 0x7000;
    maze.players.playerCount = 6;
    maze.rules.share = 33;
    maze.rules.timeLimit = 500;
    maze.players.slots[0] = { .controller = 4, .hero = 1, .colour = 7 };
    maze.players.slots[0].SetName("HOST");
    ASSERT_EQ(Parse(maze, sheet), engine::kNoError);
    // TIME on its own would give 0x1000; the lobby's goal bits stay whole, together with the
    // network flag.
    EXPECT_EQ(maze.rules.goalFlags, 0x7010u);
    EXPECT_EQ(maze.players.playerCount, 6u);
    EXPECT_EQ(maze.rules.timeLimit, 500u);
    EXPECT_EQ(maze.rules.share, 33u);
    EXPECT_EQ(maze.players.slots[0].colour, 7);
    EXPECT_EQ(maze.players.slots[0].controller, 4);
    EXPECT_EQ(maze.players.slots[0].GetName(), "HOST");
    EXPECT_EQ(maze.players.slots[0].column, 3u) << "start cells come from the file";
    EXPECT_EQ(maze.GetName(), "TEST");
}

TEST_F(MazeSourceTest, RowsCodesAndWalls)
{
    MazeSheet sheet;
    // Code and the wall setters take row, then column, both from 0, and a cell's index is row * 8
    // + column: the walls of row 1 start at GetCell(8), and (6, 6) is cell 54. A wall text is a
    // kind with an optional id after the point, so "70.2" is kind 70 with portal id 2. P9 names no
    // player slot, yet the source is still accepted.
    sheet.Code(0, 0, "21")
        .Code(0, 1, "22")
        .Code(0, 2, "SSP")
        .Code(0, 3, "RND")
        .Code(2, 5, "P3")
        .Code(1, 1, "P1")
        .Code(7, 7, "CH")
        .Code(4, 4, "tgr")
        .Code(4, 5, "P9")
        .WallA(1, 0, "70.2")
        .WallA(1, 1, "3")
        .WallA(1, 2, "")
        .WallA(1, 3, "99.1")
        .WallA(1, 4, "1.5")
        .WallB(6, 6, "132.2");
    Maze maze;
    ASSERT_EQ(Parse(maze, sheet), engine::kNoError);
    const LevelPieces& pieces = maze.Pieces();
    EXPECT_EQ(pieces.GetCell(0).floor, kFloorSlippery);
    EXPECT_EQ(pieces.GetCell(0).item, 0);
    EXPECT_EQ(pieces.GetCell(1).floor, kFloorSticky);
    // An item code leaves the floor plain, just as the floor codes 21 and 22 leave the item at 0.
    EXPECT_EQ(pieces.GetCell(2).item, 0x2831);
    EXPECT_EQ(pieces.GetCell(2).floor, kFloorPlain);
    EXPECT_EQ(pieces.GetCell(3).item, 0) << "RND makes nothing";
    EXPECT_EQ(pieces.GetCell(4 * 8 + 4).item, 0x2845);
    EXPECT_EQ(maze.players.slots[3].column, 5u);
    EXPECT_EQ(maze.players.slots[3].row, 2u);
    EXPECT_EQ(maze.players.startCellCount, 4u) << "raised to the highest start cell plus one";
    EXPECT_EQ(maze.players.slots[1].row, 1u);
    EXPECT_EQ(maze.rules.cheeseColumn, 7u);
    EXPECT_EQ(maze.rules.cheeseRow, 7u);
    EXPECT_EQ(pieces.GetCell(8).wallAKind, 70);
    EXPECT_EQ(pieces.GetCell(8).wallAPortal, 2);
    EXPECT_EQ(pieces.GetCell(9).wallAKind, 3);
    EXPECT_EQ(pieces.GetCell(9).wallAPortal, 0);
    EXPECT_EQ(pieces.GetCell(10).wallAKind, 0);
    EXPECT_EQ(pieces.GetCell(11).wallAKind, 0) << "an unknown kind makes no piece";
    EXPECT_EQ(pieces.GetCell(12).wallAKind, 1);
    EXPECT_EQ(pieces.GetCell(12).wallAPortal, 0) << "only portals keep an id";
    EXPECT_EQ(pieces.GetCell(6 * 8 + 6).wallBKind, 132);
    EXPECT_EQ(pieces.GetCell(6 * 8 + 6).wallBPortal, 2);
    // The portal walls bring their sound with them during the parse, but the slippery floor of
    // cell 0 does not.
    EXPECT_TRUE(engine::SoundManager().HasSound("PORTALIN"));
    EXPECT_FALSE(engine::SoundManager().HasSound("SLIPL")) << "the source makes no floor sounds";
}

TEST_F(MazeSourceTest, RefusedSources)
{
    // Each case spoils one cell of an otherwise valid 8 x 8 sheet, so the error can only come from
    // that cell.
    const struct {
        const char* what;
        unsigned line;
        unsigned cell;
        const char* text;
    } cases[] = {
        { "width 10", 4, 4, "10" },
        { "not square", 4, 8, "12" },
        { "huge", 4, 4, "4294967295" },
        { "no players", 4, 22, "0" },
        { "nine players", 4, 22, "9" },
        { "colour 9", 11, 8, "9" },
        { "controller 6", 11, 16, "6" },
    };
    for (const auto& c : cases) {
        MazeSheet sheet;
        sheet.Set(c.line, c.cell, c.text);
        Maze maze;
        EXPECT_EQ(Parse(maze, sheet), kErrorMazeRefused) << c.what;
        // Refusal must not leave an oversized count behind for code that walks the cells; 256 is
        // 16 x 16. The huge width is the hard case, as 4294967295 is the largest 32-bit value and
        // a product with it wraps around.
        EXPECT_LE(maze.rules.cellCount, 256u) << c.what;
    }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // Changes the first match only. If the text is not found, replace throws std::out_of_range, so
    // a case cannot silently run on an unchanged sheet.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Every player of the maze needs a start cell: a source without them, one cut short after its
// cells' heading among them, is refused with its own error (which the error box shows with the file).
TEST_F(MazeSourceTest, SourcesWithoutAStartCellForEachPlayerAreRefused)
{
    const std::string whole = MazeSheet().Set(4, 22, "2").Code(2, 2, "P0").Code(3, 3, "P1").Text();
    // The cases alter the finished text, not the sheet. The last one matters most: with P0 and P2
    // the highest start cell plus one is 3, enough for two players by number, but player 1 still
    // has no cell. So each slot has to be checked, not just the count.
    const struct {
        const char* what;
        std::string text;
        engine::ErrorCode error;
    } cases[] = {
        { "whole", whole, engine::kNoError },
        { "cut after the cells' heading", whole.substr(0, whole.find("Row,")), kErrorMazeStartCells },
        { "cut after the first start cell", whole.substr(0, whole.find("P1")), kErrorMazeStartCells },
        { "the first player's start cell twice", Replaced(whole, "P1,", "P0,"), kErrorMazeStartCells },
        { "a start cell of a third player instead", Replaced(whole, "P1,", "P2,"), kErrorMazeStartCells },
    };
    for (const auto& c : cases) {
        Write("DATARAW/cut.csv", c.text);
        engine::File file;
        ASSERT_TRUE(file.Open(engine::DataRawFolder.c_str(), "cut.csv", engine::File::kRead, false));
        Maze maze;
        maze.ParseText(file);
        EXPECT_EQ(file.GetError(), c.error) << c.what;
    }
}

TEST_F(MazeSourceTest, MissingCellsReadAsEmpty)
{
    // Nine commas put the name in cell 10, where HeadLines sets it too. The line and the file then
    // end, so the name is still read before the absent size refuses the source.
    Write("DATARAW/short.csv", ",,,,,,,,,Short,\r\n");
    engine::File file;
    ASSERT_TRUE(file.Open(engine::DataRawFolder.c_str(), "short.csv", engine::File::kRead, false));
    Maze maze;
    maze.ParseText(file);
    EXPECT_EQ(maze.GetName(), "SHORT");
    EXPECT_EQ(file.GetError(), kErrorMazeRefused) << "no size: refused";
}

// The load rule: which of cache and source is read, and which cache is written.
class MazeLoadRuleTest : public MazeSourceTest {
protected:
    void Source(const std::string& set, const std::string& name)
    {
        // The name carries the origin: a maze parsed from here is called "FROM GDA", one read from
        // a cache "CACHE GDA".
        Write("DATARAW/MAZES/" + set + "/" + name, MazeSheet().Set(1, 10, "From " + set).Text());
    }
    void Cache(const std::string& set, const std::string& name)
    {
        Maze maze;
        maze.SetName(("CACHE " + set).c_str());
        maze.SetWidth(8);
        maze.SetHeight(8);
        std::filesystem::create_directories(Path("DATA/MAZES/" + set));
        engine::BinaryFile file;
        // A failed ASSERT only leaves this helper, not the test that called it, which then goes on
        // without the cache.
        ASSERT_TRUE(file.Create((engine::DataFolder + "MAZES\\" + set + "\\").c_str(), name.c_str(), kMazeFileTitle));
        maze.Save(file);
        ASSERT_TRUE(file.Close());
    }
    std::string LoadNamed(const std::string& name, bool asciiOnly = false)
    {
        // A new maze for each load, so an empty name afterwards means that nothing was read.
        Maze maze;
        maze.SetFileName(name.c_str());
        maze.LoadMazeFile(asciiOnly);
        return std::string(maze.GetName());
    }
};

TEST_F(MazeLoadRuleTest, Scenarios)
{
    // Ages are offsets in which the larger is newer: -10 is younger than -100. The source wins
    // only if it is strictly newer, if there is no cache, or if only sources are asked for.
    const struct {
        const char* what;
        const char* cacheSet;
        int cacheAge;
        const char* sourceSet;
        int sourceAge;
        bool asciiOnly;
        const char* expectName;
        const char* expectCacheIn; // the set whose cache holds the source afterwards, or null
    } cases[] = {
        { "equal stamps: the cache", "GDA", -100, "GDA", -100, false, "CACHE GDA", nullptr },
        { "older source: the cache", "GDA", -10, "GDA", -100, false, "CACHE GDA", nullptr },
        { "newer source: parsed, cache rewritten", "SINGLE", -100, "SINGLE", -10, false, "FROM SINGLE", "SINGLE" },
        { "no source: the cache", "MULTI", -10, nullptr, 0, false, "CACHE MULTI", nullptr },
        { "no cache: parsed, cache written", nullptr, 0, "USER", -10, false, "FROM USER", "USER" },
        { "sources only: parsed, no cache written", "GDA", -10, "GDA", -100, true, "FROM GDA", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier scenarios leave files behind, including caches written by the load itself, which
        // would be found by the next one.
        std::filesystem::remove_all(Path("DATA"));
        std::filesystem::remove_all(Path("DATARAW"));
        if (c.cacheSet) {
            // The cache is stored in upper case and looked up in lower case, so the lookup must
            // not depend on case.
            Cache(c.cacheSet, "LEVEL.MAZ");
            // Set after writing, since writing stamps the file with the current time.
            SetAge(std::string("DATA/MAZES/") + c.cacheSet + "/LEVEL.MAZ", c.cacheAge);
        }
        if (c.sourceSet) {
            Source(c.sourceSet, "level.maz");
            SetAge(std::string("DATARAW/MAZES/") + c.sourceSet + "/level.maz", c.sourceAge);
        }
        EXPECT_EQ(LoadNamed("level.maz", c.asciiOnly), c.expectName);
        EXPECT_TRUE(errors.empty());
        if (c.expectCacheIn) {
            Maze cached;
            engine::BinaryFile file;
            ASSERT_TRUE(file.Open((engine::DataFolder + "MAZES\\" + c.expectCacheIn + "\\").c_str(), "level.maz"));
            cached.Load(file);
            EXPECT_EQ(cached.GetName(), c.expectName);
        }
        if (c.asciiOnly) {
            EXPECT_EQ(LoadNamed("level.maz"), "CACHE GDA") << "the cache was not rewritten";
        }
    }
}

TEST_F(MazeLoadRuleTest, FirstSetFolderWins)
{
    // The later folder is filled first, so the result cannot come from the order of creation. GDA
    // goes before USER, and SINGLE before MULTI; the new cache lands in the set its source came
    // from.
    Cache("USER", "two.maz");
    Cache("GDA", "two.maz");
    EXPECT_EQ(LoadNamed("two.maz"), "CACHE GDA");
    Source("MULTI", "three.maz");
    Source("SINGLE", "three.maz");
    EXPECT_EQ(LoadNamed("three.maz"), "FROM SINGLE");
    EXPECT_TRUE(std::filesystem::exists(Path("DATA/MAZES/SINGLE/three.maz")));
}

TEST_F(MazeLoadRuleTest, NothingFoundIsFatal)
{
    LoadNamed("none.maz");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("none.maz"), std::string::npos);
}

TEST_F(MazeLoadRuleTest, NamesThatLeaveTheFoldersAreNeverOpened)
{
    Write("secret.maz", MazeSheet().Text());
    // Separators of both kinds and a drive letter are all refused, even "a/b", which does not
    // climb out of a folder. Each name must yield one error and an unnamed maze.
    for (const char* name : { "..\\..\\secret.maz", "../secret.maz", "C:secret", "a/b" }) {
        errors.clear();
        EXPECT_EQ(LoadNamed(name), "") << name;
        EXPECT_EQ(errors.size(), 1u) << name;
    }
}

TEST_F(MazeLoadRuleTest, DamagedCacheIsRebuiltFromItsSource)
{
    Source("GDA", "broken.maz");
    // The source is made older than the cache written next, so the load rule picks the cache first
    // and the source is reached only because the cache fails to load.
    SetAge("DATARAW/MAZES/GDA/broken.maz", -100);
    WriteContainer("DATA/MAZES/GDA/broken.maz", kMazeFileTitle, Bytes(100, 0xFF));
    EXPECT_EQ(LoadNamed("broken.maz"), "FROM GDA");
    EXPECT_TRUE(errors.empty());
    // The damaged body had 100 bytes; the new size shows that the cache was written again, not
    // just passed over.
    EXPECT_EQ(Body("DATA/MAZES/GDA/broken.maz").size(), 1015u);

    WriteContainer("DATA/MAZES/GDA/lonely.maz", kMazeFileTitle, Bytes(100, 0xFF));
    LoadNamed("lonely.maz");
    // The count is exact because the repaired load above left the list empty.
    EXPECT_EQ(errors.size(), 1u) << "without a source the damage is reported";
}

} // namespace
} // namespace game::test
