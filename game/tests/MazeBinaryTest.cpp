/*
 * Pins the byte layout of a maze body and the checks made when one is loaded. Fill builds a known
 * 8 x 8 maze, SaveBody writes a maze to a file and returns the body, and LoadBody wraps bytes in a
 * container, loads them and returns the file's error word. One test compares the saved bytes with
 * a body built by hand; others load saved or altered bytes into a second maze. A body is a
 * 439-byte header followed by 9 bytes a cell. The sound manager and the player preferences are
 * global, so what a test leaves there has to be undone.
 */
#include "engine/sound/SoundMgr.h"
#include "game/files/GameErrors.h"
#include "game/files/MazeBody.h"
#include "game/files/MazeFolders.h"
#include "game/maze/Maze.h"
#include "game/settings/GamePrefs.h"
#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>
#include <utility>

namespace game::test {
namespace {

namespace body = maze_body;

// Loading registers sounds in the global manager, and the tests ask it which names it holds. A
// sound left by an earlier test would make HasSound answer true, so the manager is emptied before
// and after each test.
class MazeBinaryTest : public FilesTest {
protected:
    MazeBinaryTest() { engine::SoundManager().DeleteAllSounds(); }
    ~MazeBinaryTest() override { engine::SoundManager().DeleteAllSounds(); }

    Bytes SaveBody(Maze& maze)
    {
        engine::BinaryFile file;
        EXPECT_TRUE(file.Create(engine::DataFolder.c_str(), "saved.maz", kMazeFileTitle));
        maze.Save(file);
        EXPECT_TRUE(file.Close());
        return Body("DATA/saved.maz");
    }

    // Loads a body into the maze; the file's error word afterwards.
    engine::ErrorCode LoadBody(Maze& maze, const Bytes& bytes)
    {
        // A refusal is reported through the file, so the error word has to be read from the same
        // file object that Load was given.
        WriteContainer("DATA/load.maz", kMazeFileTitle, bytes);
        engine::BinaryFile file;
        EXPECT_TRUE(file.Open(engine::DataFolder.c_str(), "load.maz"));
        maze.Load(file);
        return file.GetError();
    }

    // Casting to a reference throws std::bad_cast if the maze holds another kind of pieces, where
    // a pointer cast would yield null.
    GridPieces& Grid(Maze& maze) { return dynamic_cast<GridPieces&>(maze.Pieces()); }

    // An 8 x 8 maze with two players, a cheese cell and a few pieces.
    void Fill(Maze& maze, FakeCharacter& human)
    {
        maze.SetName("FIRST STEPS");
        maze.SetDescriptionText("Claim half of the moon.");
        maze.SetWidth(8);
        maze.SetHeight(8);
        // The lowest bit is not stored: the saved word is expected to be 0x3000.
        maze.rules.goalFlags = 0x3001;
        maze.rules.timeLimit = 150;
        maze.rules.share = 60;
        maze.SetThemeFile("Gda.zkt");
        maze.SetMovieFile("Win1.mpg");
        maze.rules.playFlags = 0x06;
        maze.players.playerCount = 2;
        maze.players.startCellCount = 2;
        human.computer = false;
        human.code = kHeroes[kKluft].code;
        human.colour = 3;
        human.column = 4;
        human.row = 6;
        // The slot's own controller, hero, colour and cell all differ from what the character
        // should give, so a save that read the slot instead would be noticed. The slot keeps a
        // pointer to human, which must stay alive while the maze uses it.
        maze.players.slots[0] = { .column = 1, .row = 1, .controller = 3, .hero = 0, .colour = 0, .character = &human };
        maze.players.slots[0].SetName("PLAYER");
        maze.players.slots[1] = { .column = 7, .row = 7, .controller = 2, .hero = 1, .colour = 5 };
        maze.players.slots[1].SetName("Computer");
        maze.rules.cheeseColumn = 3;
        maze.rules.cheeseRow = 5;
        for (std::size_t cell = 0; cell < 64; ++cell) {
            maze.Pieces().PrepareTile(cell, "Floor1.x");
            maze.Pieces().SetTileKind(cell, kFloorPlain);
        }
        maze.Pieces().SetTileKind(9, kFloorSlippery);
        maze.Pieces().PlacePowerUp(10, 0x2841);
        // Arguments are the grid, the cell, the wall kind and the portal id. Cells count along the
        // rows, so 11 is column 3 of row 1 and 63 is the last cell.
        maze.Pieces().PlaceWall(WallGrid::A, 11, 1, 0);
        maze.Pieces().PlaceWall(WallGrid::B, 12, 132, 7);
        maze.Pieces().PlaceWall(WallGrid::A, 63, 70, 7);
    }
};

TEST_F(MazeBinaryTest, SavedBodyMatchesTheLayoutByteForByte)
{
    Maze maze;
    FakeCharacter human;
    Fill(maze, human);
    const Bytes saved = SaveBody(maze);
    ASSERT_EQ(saved.size(), 1015u) << "439 + 9 x 64";

    // The body starts as zeros, so whatever is not set below, such as the rest of a text field or
    // slots 2 and up, must be zero in the file too.
    Bytes expected(1015, 0);
    PutText(expected, body::kName, "FIRST STEPS");
    PutText(expected, body::kDescription, "Claim half of the moon.");
    PutLE32(expected, body::kWidth, 8);
    PutLE32(expected, body::kHeight, 8);
    PutLE32(expected, body::kGoalFlags, 0x3000);
    PutLE32(expected, body::kTimeLimit, 150);
    PutLE32(expected, body::kShare, 60);
    PutText(expected, body::kTheme, "Gda.zkt");
    PutText(expected, body::kMovie, "Win1.mpg");
    expected[body::kPlayFlags] = 0x06;
    PutLE32(expected, body::kPlayerCount, 2);
    PutLE32(expected, body::kStartCellCount, 2);
    // Slot 0 has a human character: controller 0, the character's hero, colour and cell.
    std::size_t slot = body::kSlots;
    // A slot record is 27 bytes: the controller at 0, the name from 1, the hero at 14, then the
    // colour, column and row as 32-bit numbers at 15, 19 and 23.
    expected[slot] = 0;
    PutText(expected, slot + 1, "PLAYER");
    expected[slot + 14] = 1;
    PutLE32(expected, slot + 15, 3);
    PutLE32(expected, slot + 19, 4);
    PutLE32(expected, slot + 23, 6);
    // Slot 1 has none: its own fields, the colour widened to 32 bits.
    slot += 27;
    expected[slot] = 2;
    PutText(expected, slot + 1, "Computer");
    expected[slot + 14] = 1;
    PutLE32(expected, slot + 15, 5);
    PutLE32(expected, slot + 19, 7);
    PutLE32(expected, slot + 23, 7);
    PutLE32(expected, body::kCheeseColumn, 3);
    PutLE32(expected, body::kCheeseRow, 5);
    // A cell record has the floor at 0, the item at 1, wall B's kind at 3 and portal id at 5, wall
    // A's kind at 6 and portal id at 8. Cell 12 starts at 439 + 108 = 547, so its wall B kind,
    // 132, is at 550.
    for (std::size_t cell = 0; cell < 64; ++cell)
        expected[439 + 9 * cell] = 0x10;
    expected[439 + 9 * 9] = 0x15;
    PutLE16(expected, 439 + 9 * 10 + 1, 0x2841);
    PutLE16(expected, 439 + 9 * 11 + 6, 1);
    PutLE16(expected, 439 + 9 * 12 + 3, 132);
    expected[439 + 9 * 12 + 5] = 7;
    PutLE16(expected, 439 + 9 * 63 + 6, 70);
    expected[439 + 9 * 63 + 8] = 7;
    EXPECT_EQ(saved, expected);
}

TEST_F(MazeBinaryTest, SixteenBySixteenBodySize)
{
    Maze maze;
    maze.SetWidth(16);
    maze.SetHeight(16);
    maze.Pieces().PrepareTile(255, "Floor1.x");
    maze.Pieces().SetTileKind(255, kFloorSticky);
    maze.Pieces().PlaceWall(WallGrid::A, 254, 137, 3);
    const Bytes saved = SaveBody(maze);
    ASSERT_EQ(saved.size(), 2743u) << "439 + 9 x 256";
    // Row 15, column 14, then the last cell: rows outermost.
    EXPECT_EQ(saved[439 + 9 * 254 + 6], 137);
    EXPECT_EQ(saved[439 + 9 * 254 + 8], 3);
    EXPECT_EQ(saved[439 + 9 * 255], kFloorSticky);
    // The body ends with the portal id of cell 255's wall A: 439 + 9 x 255 + 8 = 2742.
    EXPECT_EQ(saved[2742], 0);
}

TEST_F(MazeBinaryTest, ReadBackGivesTheSameMazeAndPieces)
{
    Maze written;
    FakeCharacter human;
    Fill(written, human);
    const Bytes saved = SaveBody(written);

    Maze read;
    // This bit is already in the maze and has to survive the load: with the file's 0x3000 it makes
    // 0x3001.
    read.rules.goalFlags = 0x001; // the single-player series
    GamePreferences().SetPlayerName("ANNE");
    FakeCharacter character;
    // The character is attached before the load, which sets its name, kind, model, colour and
    // cell.
    read.players.slots[0].character = &character;
    EXPECT_EQ(LoadBody(read, saved), engine::kNoError);
    EXPECT_EQ(read.GetName(), "FIRST STEPS");
    EXPECT_EQ(read.GetDescriptionText(), "Claim half of the moon.");
    EXPECT_EQ(read.rules.cellCount, 64u);
    EXPECT_EQ(read.rules.goalFlags, 0x3001u);
    EXPECT_EQ(read.rules.timeLimit, 150u);
    EXPECT_EQ(read.rules.share, 60u);
    EXPECT_EQ(read.GetThemeFile(), "Gda.zkt");
    EXPECT_EQ(read.GetMovieFile(), "Win1.mpg");
    EXPECT_EQ(read.rules.playFlags, 0x06);
    EXPECT_EQ(read.players.playerCount, 2u);
    EXPECT_EQ(read.players.slots[0].GetName(), "ANNE") << "a local human takes the player's name";
    EXPECT_EQ(character.name, "ANNE");
    EXPECT_EQ(character.code, 81) << "Kluft's kind code";
    EXPECT_EQ(character.model, "Kluft.x");
    EXPECT_EQ(character.colour, 3u);
    EXPECT_EQ(character.column, 4u);
    EXPECT_EQ(character.row, 6u);
    EXPECT_EQ(read.players.slots[1].GetName(), "Computer");
    EXPECT_EQ(read.players.slots[1].colour, 5);
    EXPECT_EQ(read.players.slots[1].controller, 2);
    EXPECT_EQ(read.rules.cheeseColumn, 3u);
    EXPECT_EQ(read.rules.cheeseRow, 5u);
    for (std::size_t cell = 0; cell < 64; ++cell) {
        const CellPieces a = written.Pieces().GetCell(cell);
        const CellPieces b = read.Pieces().GetCell(cell);
        EXPECT_EQ(a.floor, b.floor) << cell;
        EXPECT_EQ(a.item, b.item) << cell;
        EXPECT_EQ(a.wallAKind, b.wallAKind) << cell;
        EXPECT_EQ(a.wallAPortal, b.wallAPortal) << cell;
        EXPECT_EQ(a.wallBKind, b.wallBKind) << cell;
        EXPECT_EQ(a.wallBPortal, b.wallBPortal) << cell;
    }
    // Fill lays a slippery floor and portal walls but no sticky floor, so loading must register
    // the first two sounds and not the third.
    EXPECT_TRUE(engine::SoundManager().HasSound("SLIPL"));
    EXPECT_TRUE(engine::SoundManager().HasSound("PORTALOUT"));
    EXPECT_FALSE(engine::SoundManager().HasSound("STICKL"));
    EXPECT_GE(Grid(read).progressCalls, 1u + 1u + 8u + 1u + 8u);
    // Puts back the shared preferences. The checks above are EXPECTs, which do not return, so a
    // failed one still reaches this line.
    GamePreferences().SetDefaults();
}

TEST_F(MazeBinaryTest, NetworkPlayKeepsTheLobbySettings)
{
    Maze written;
    FakeCharacter human;
    Fill(written, human);
    const Bytes saved = SaveBody(written);

    Maze read;
    // The lobby's values differ from the file's, so a field wrongly loaded would show. The file
    // holds goals 0x3000; taking them would give 0x3020 instead of 0x7020.
    read.rules.goalFlags = 0x020 | 0x7000; // TCP/IP, both goals from the lobby
    read.rules.timeLimit = 300;
    read.rules.share = 40;
    read.players.playerCount = 4;
    read.players.slots[1] = { .controller = 4, .hero = 0, .colour = 6 };
    read.players.slots[1].SetName("REMOTE");
    ASSERT_EQ(LoadBody(read, saved), engine::kNoError);
    EXPECT_EQ(read.rules.goalFlags, 0x7020u);
    EXPECT_EQ(read.rules.timeLimit, 300u);
    EXPECT_EQ(read.rules.share, 40u);
    EXPECT_EQ(read.players.playerCount, 4u);
    EXPECT_EQ(read.players.slots[1].controller, 4);
    EXPECT_EQ(read.players.slots[1].hero, 0);
    EXPECT_EQ(read.players.slots[1].colour, 6);
    EXPECT_EQ(read.players.slots[1].GetName(), "REMOTE") << "names stay in every multiplayer mode";
    // The rest comes from the file.
    EXPECT_EQ(read.GetName(), "FIRST STEPS");
    EXPECT_EQ(read.GetThemeFile(), "Gda.zkt");
    EXPECT_EQ(read.rules.playFlags, 0x06);
    EXPECT_EQ(read.players.startCellCount, 2u);
    // Start cells belong to the maze: the column comes from the file although the controller,
    // hero, colour and name of the same slot were kept.
    EXPECT_EQ(read.players.slots[1].column, 7u);
    EXPECT_EQ(read.rules.cheeseRow, 5u);
    EXPECT_EQ(read.Pieces().GetCell(12).wallBKind, 132);
}

TEST_F(MazeBinaryTest, FloorBytesAndSoundsOnce)
{
    Maze written;
    written.SetWidth(8);
    written.SetHeight(8);
    Bytes bytes = SaveBody(written);
    // A floor byte of 0 is accepted and loads as a plain floor, which Save writes as 0x10.
    bytes[439 + 9 * 0] = 0x00;
    bytes[439 + 9 * 1] = 0x15;
    bytes[439 + 9 * 2] = 0x15;
    PutLE16(bytes, 439 + 9 * 3 + 3, 3); // a false wall
    PutLE16(bytes, 439 + 9 * 4 + 1, 0x2835); // a class the factory does not make

    Maze read;
    ASSERT_EQ(LoadBody(read, bytes), engine::kNoError);
    EXPECT_EQ(read.Pieces().GetCell(0).floor, kFloorPlain);
    EXPECT_EQ(read.Pieces().GetCell(1).floor, kFloorSlippery);
    // The unknown item is dropped and the load goes on, whereas an unknown wall kind refuses the
    // whole body.
    EXPECT_EQ(read.Pieces().GetCell(4).item, 0);
    EXPECT_TRUE(engine::SoundManager().HasSound("FALSEWALL"));
    int slipSounds = 0;
    // std::as_const selects the const ForEach, whose callback takes pointers to const objects. The
    // comparison adds 1 for a match and 0 otherwise.
    std::as_const(engine::SoundManager().SoundList).ForEach([&](const engine::Object* item) {
        slipSounds += dynamic_cast<const engine::Named&>(*item).GetName() == "SLIPL";
    });
    EXPECT_EQ(slipSounds, 1) << "two slippery cells register the group once";
}

// One change to a good body: value is written at offset as a little-endian number of width bytes.
struct Damage {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
    int width; // 1, 2 or 4 bytes
};

TEST_F(MazeBinaryTest, BodiesThatFailACheckAreRefusedWhole)
{
    // A slot field is at kSlots + 27 x slot + field and a cell field at 439 + 9 x cell + field, so
    // 27 x 3 + 19 is slot 3's column. Columns and rows of an 8 x 8 maze run from 0 to 7, which
    // makes 8 the first value outside.
    const Damage cases[] = {
        { "width 9", body::kWidth, 9, 4 },
        { "not square", body::kHeight, 12, 4 },
        { "huge width", body::kWidth, 0x10000, 4 },
        { "no players", body::kPlayerCount, 0, 4 },
        { "nine players", body::kPlayerCount, 9, 4 },
        { "nine start cells", body::kStartCellCount, 9, 4 },
        { "start column outside", body::kSlots + 27 * 3 + 19, 8, 4 },
        { "start row outside", body::kSlots + 27 * 7 + 23, 100, 4 },
        { "slot colour 9", body::kSlots + 27 * 2 + 15, 9, 4 },
        { "controller 6", body::kSlots + 27 * 1, 6, 1 },
        { "cheese outside", body::kCheeseRow, 8, 4 },
        { "unknown wall kind", 439 + 9 * 5 + 6, 4, 2 },
        { "portal id on a plain wall", 439 + 9 * 6 + 3, 0x0701, 2 },
    };
    Maze written;
    written.SetName("GOOD");
    written.SetWidth(8);
    written.SetHeight(8);
    const Bytes good = SaveBody(written);
    for (const Damage& damage : cases) {
        Bytes bytes = good;
        if (damage.width == 4)
            PutLE32(bytes, damage.offset, damage.value);
        else if (damage.width == 2)
            PutLE16(bytes, damage.offset, static_cast<std::uint16_t>(damage.value));
        else
            bytes[damage.offset] = static_cast<std::uint8_t>(damage.value);
        // This case changes three bytes, more than the branches above write for it: kind 1 in two
        // bytes and portal id 7 in the third. It replaces the 0x0701 just written.
        if (damage.offset == 439 + 9 * 6 + 3) {
            PutLE16(bytes, damage.offset, 1);
            bytes[damage.offset + 2] = 7;
        }
        Maze read;
        // A refused load must leave this name in place, so the checks have to be finished before
        // the maze is changed.
        read.SetName("BEFORE");
        EXPECT_EQ(LoadBody(read, bytes), kErrorMazeRefused) << damage.what;
        EXPECT_EQ(read.GetName(), "BEFORE") << damage.what;
        EXPECT_EQ(read.rules.cellCount, 0u) << damage.what;
    }

    Maze shortRead;
    // One byte is missing, 1014 of 1015. Some error is required, without fixing which code it is.
    Bytes cut(good.begin(), good.end() - 1);
    EXPECT_NE(LoadBody(shortRead, cut), engine::kNoError) << "a short body";
    EXPECT_EQ(shortRead.rules.cellCount, 0u);
}

} // namespace
} // namespace game::test
