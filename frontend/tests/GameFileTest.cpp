/*
 * Reads a small text game file, or its binary twin, through the application object and checks what
 * arrives in the font list, the variable list, the sound table, the flags and the game session.
 * Reading the text also writes the twin, and a later read takes one or the other by time stamp and
 * by whether the twin's body is acceptable. Most of the results land in globals, so a test that
 * reads twice must clear them in between, or the second read would pass on what the first left
 * behind. The tests cover the full round trip, the twin's exact bytes, the choice between the two
 * forms and the odd inputs of the text form.
 */
#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/render/kaListFontSL.h"
#include "engine/script/Variable.h"
#include "engine/script/kaListVariableSL.h"
#include "engine/sound/SoundMgr.h"
#include "frontend/app/GameApp.h"
#include "game/maze/GameSession.h"
#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>

namespace frontend::test {
namespace {

using game::test::Bytes;

// One file with every section that the round-trip tests look at. The sound block mixes good lines
// with awkward ones: the comment line and LONELY, which names no file, give no entry, and the
// words after arrowmv.wav are dropped, so two sounds remain. Multi-TCPIP gives the session kind
// 0x20 and sets the network flag.
constexpr const char* kFullFile = R"(# a game file
FONTS
{
FONT HUDFONT HUDFONT.BMP TRANSPARENT 12 16
}
MOVIES
{
MOVIESMACKER A B
MOVIEMCI
}
ATTRIBUTES
{
QUICKSTART NOBACKDROP
}
SOUNDS
{
TILE Tile.wav
# a comment line
LONELY
ARROWMOVE arrowmv.wav extra words
}
VARIABLES
{
INTEGER SCORE 7
}
QUICKSTART
{
Multi-TCPIP
Maze 3 LEVEL03.MAZ
}
)";

class GameFileTest : public game::test::FilesTest {
protected:
    GameFileTest() { folder = env.folder.Prefix(); }

    // Reads the game file of the test folder into a new application object.
    std::unique_ptr<GameApp> ReadGameFile()
    {
        auto app = std::make_unique<GameApp>();
        app->ReadGameFile(folder.c_str());
        return app;
    }
    // Puts every global back as at a program's start, as a second start of the program would.
    static void Restart()
    {
        // The lists and the session outlive the application object, so a new GameApp alone would
        // still find HUDFONT, SCORE and the maze of the previous read.
        engine::FontList().Clear();
        engine::VariableList().Clear();
        engine::SoundManager().DeleteAllSounds();
        game::GameSession().rules.goalFlags = 0;
        game::GameSession().SetFileName("NONE");
        game::NetworkGame = false;
    }

    std::string folder;
};

TEST_F(GameFileTest, TextGivesEverySectionAndWritesTheTwin)
{
    Write("Tessaron.gam", kFullFile);
    SetAge("Tessaron.gam", -10);
    const auto app = ReadGameFile();
    EXPECT_EQ(app->gameFileFlags, GameApp::kQuickStart | GameApp::kNoBackdrop);
    EXPECT_NE(engine::FontList().Find("HUDFONT"), nullptr);
    // Asserted rather than expected, because the next lines index both entries.
    ASSERT_EQ(app->gameFileSounds.size(), 2u);
    EXPECT_EQ(app->gameFileSounds[0].name, "TILE");
    EXPECT_EQ(app->gameFileSounds[1].file, "arrowmv.wav");
    ASSERT_NE(engine::VariableList().Find("SCORE"), nullptr);
    EXPECT_EQ(engine::VariableList().Find("SCORE")->GetValue(), 7);
    EXPECT_EQ(game::GameSession().rules.goalFlags, 0x20u);
    EXPECT_TRUE(game::NetworkGame);
    EXPECT_EQ(game::GameSession().GetFileName(), "LEVEL03.MAZ");
    EXPECT_TRUE(std::filesystem::exists(Path("Tessaron.bin")));
}

TEST_F(GameFileTest, TheTwinKeepsSoundsVariablesAndTheNetworkFlagForTheNextStart)
{
    Write("Tessaron.gam", kFullFile);
    ReadGameFile();
    // Must come between the two reads: the checks below are the same as for the text, and
    // leftovers in the globals would satisfy them even if the twin had stored nothing.
    Restart();
    // The twin alone is enough.
    std::filesystem::remove(Path("Tessaron.gam"));
    const auto app = ReadGameFile();
    EXPECT_EQ(app->gameFileFlags, GameApp::kQuickStart | GameApp::kNoBackdrop);
    EXPECT_NE(engine::FontList().Find("HUDFONT"), nullptr);
    ASSERT_EQ(app->gameFileSounds.size(), 2u);
    EXPECT_EQ(app->gameFileSounds[1].name, "ARROWMOVE");
    ASSERT_NE(engine::VariableList().Find("SCORE"), nullptr);
    EXPECT_EQ(engine::VariableList().Find("SCORE")->GetValue(), 7);
    EXPECT_EQ(game::GameSession().rules.goalFlags, 0x20u);
    EXPECT_TRUE(game::NetworkGame);
    EXPECT_EQ(game::GameSession().GetFileName(), "LEVEL03.MAZ");
    // A missing text file is no error as long as the twin can be read.
    EXPECT_TRUE(errors.empty());
}

TEST_F(GameFileTest, TheTwinsBodyByteForByte)
{
    Write("Tessaron.gam",
        "ATTRIBUTES { QUICKSTART SKIPMOVIES }\nSOUNDS\n{\nTILE Tile.wav\n}\n"
        "QUICKSTART\n{\nSingle-TOTW\nMaze 1 ab.maz\n}\n");
    // A value with bits in several bytes is set beforehand, to show that the kind in the twin
    // comes out as a plain 1 and carries over nothing that the session held before.
    game::GameSession().rules.goalFlags = 0x12345;
    ReadGameFile();
    // Numbers take four bytes with the lowest first. The part up to the sound count is 35 bytes
    // long, the sound record adds 45 and the tail 8, so the whole body has 88.
    Bytes expected = {
        0, 0, 0, 0, // no movie
        0, 0, 0, 0, // no font
        3, 0, 0, 0, // QUICKSTART | SKIPMOVIES
        1, // a quick-start game
        1, 0, 0, 0, // its kind, Single-TOTW
        'a', 'b', '.', 'm', 'a', 'z', 0, 0, 0, 0, 0, 0, 0, // its maze
        0, // not networked
        1, 0, 0, 0, // one sound
    };
    const std::string name = "TILE";
    const std::string file = "Tile.wav";
    // A sound record has fixed fields, 32 bytes for the name and 13 for the file, both filled up
    // with zeros. Here TILE takes bytes 0 to 3 and Tile.wav bytes 32 to 39.
    Bytes sound(32 + 13, 0);
    std::copy(name.begin(), name.end(), sound.begin());
    std::copy(file.begin(), file.end(), sound.begin() + 32);
    expected.insert(expected.end(), sound.begin(), sound.end());
    const Bytes tail = { 0, 0, 0, 0, 'G', 'A', 'M', '2' }; // no variable, the layout mark
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(Body("Tessaron.bin"), expected);
}

// Which form is read: the text's flag is SKIPMOVIES, the twin's NOBACKDROP.
struct FormCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    int textAge; // seconds from now; no text file when 0
    int twinAge; // no twin when 0
    // Replaces the twin's body by one without the closing layout mark, which must be refused
    // however new it is.
    bool twinOfEarlierLayout;
    std::uint32_t expectedFlags;
};

class GameFileFormTest : public GameFileTest, public testing::WithParamInterface<FormCase> { };

// The twin is made from one text and then set beside another with a different flag, so the flag
// that comes back tells which of the two was read.
TEST_P(GameFileFormTest, ChoosesByTimeStamps)
{
    const FormCase& c = GetParam();
    if (c.twinAge != 0) {
        // The program writes this twin itself by reading a text, which keeps the test independent
        // of the current layout.
        Write("Tessaron.gam", "ATTRIBUTES { NOBACKDROP }");
        ReadGameFile();
        if (c.twinOfEarlierLayout) {
            // The layout that kept neither sounds nor variables: it ends after the flags.
            WriteContainer("Tessaron.bin", GameApp::kGameFileTitle, { 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0 });
        }
        // Set after the twin's last write, since writing would stamp it with the present time
        // again.
        SetAge("Tessaron.bin", c.twinAge);
        Restart();
    }
    // Removes the text that the twin was made from. In the case without a twin there is nothing to
    // remove, and the call then does nothing.
    std::filesystem::remove(Path("Tessaron.gam"));
    if (c.textAge != 0) {
        Write("Tessaron.gam", "ATTRIBUTES { SKIPMOVIES }");
        SetAge("Tessaron.gam", c.textAge);
    }
    const auto app = ReadGameFile();
    EXPECT_EQ(app->gameFileFlags, c.expectedFlags);
    EXPECT_TRUE(errors.empty());
    if (c.expectedFlags == GameApp::kSkipMovies) {
        // The twin is written anew from the text, in the current layout.
        const Bytes body = Body("Tessaron.bin");
        // Guards the step back by four from the end, which would leave a shorter body.
        ASSERT_GE(body.size(), 4u);
        EXPECT_EQ(Bytes(body.end() - 4, body.end()), (Bytes { 'G', 'A', 'M', '2' }));
    }
}

// Ages are negative, so -10 is later than -20. In the last case the twin is the later one and the
// text is still read, because the layout check overrules the stamps.
INSTANTIATE_TEST_SUITE_P(Forms, GameFileFormTest,
    testing::Values(FormCase { "TwinNewer", -20, -10, false, GameApp::kNoBackdrop },
        // Stamps have two-second steps: a text saved within them counts as not later.
        FormCase { "SameStamp", -10, -10, false, GameApp::kNoBackdrop },
        FormCase { "TextNewer", -10, -20, false, GameApp::kSkipMovies },
        FormCase { "TwinAlone", 0, -10, false, GameApp::kNoBackdrop },
        FormCase { "NoTwin", -10, 0, false, GameApp::kSkipMovies },
        FormCase { "EarlierLayoutRefused", -20, -10, true, GameApp::kSkipMovies }),
    [](const testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// Sections take effect in file order. When the QUICKSTART section comes, the attribute of that
// name is not set yet, so the kind, the network flag and the maze name are passed over; the
// attribute that follows still sets its flag.
TEST_F(GameFileTest, AQuickStartListedAfterItsSectionHasNoGame)
{
    Write("Tessaron.gam", "QUICKSTART\n{\nMulti-LAN\nMaze 1 late.maz\n}\nATTRIBUTES { QUICKSTART }\n");
    const auto app = ReadGameFile();
    EXPECT_EQ(app->gameFileFlags, GameApp::kQuickStart);
    EXPECT_EQ(game::GameSession().rules.goalFlags, 0u);
    EXPECT_FALSE(game::NetworkGame);
    EXPECT_NE(game::GameSession().GetFileName(), "late.maz");
}

TEST_F(GameFileTest, AClosingBraceAtTheTopEndsTheFile)
{
    // DEBUGFONT reads no block: its words are read as sections and its "}" ends the file.
    Write("Tessaron.gam", "DEBUGFONT\n{\nATTRIBUTES { NOBACKDROP }\n}\nATTRIBUTES { SKIPMOVIES }\n");
    // The comparison is exact: if reading went on past the brace, SKIPMOVIES would be in the flags
    // as well.
    EXPECT_EQ(ReadGameFile()->gameFileFlags, GameApp::kNoBackdrop);
}

TEST_F(GameFileTest, AsciiOnlyWarnsEachTimeItIsRead)
{
    // The word is given twice in different case: both spellings are recognised, the flag is the
    // same as for one, and the warning comes twice.
    Write("Tessaron.gam", "ATTRIBUTES { ASCIIONLY asciionly }");
    EXPECT_EQ(ReadGameFile()->gameFileFlags, GameApp::kAsciiOnly);
    EXPECT_EQ(errors, (std::vector<std::string>(2, GameApp::kAsciiOnlyWarning)));
}

TEST_F(GameFileTest, TheMazeNameIsBoundedToItsField)
{
    // The name has 30 characters and the field 13 bytes. Twelve are kept, A to L, which leaves
    // room for the closing zero; the extension is cut off with the rest.
    Write("Tessaron.gam", "ATTRIBUTES { QUICKSTART }\nQUICKSTART\n{\nMaze 1 ABCDEFGHIJKLMNOPQRSTUVWXYZ.MAZ\n}\n");
    ReadGameFile();
    EXPECT_EQ(game::GameSession().GetFileName(), "ABCDEFGHIJKL");
}

// With neither form present there is exactly one message, it names the text file and not the twin,
// and the flags stay zero.
TEST_F(GameFileTest, NoGameFileIsToldByName)
{
    const auto app = ReadGameFile();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Tessaron.gam"), std::string::npos) << errors[0];
    EXPECT_EQ(app->gameFileFlags, 0u);
}

TEST_F(GameFileTest, ADamagedTwinIsRefusedForTheText)
{
    Write("Tessaron.gam", "ATTRIBUTES { SKIPMOVIES }");
    SetAge("Tessaron.gam", -20);
    // A font count that the body cannot hold.
    WriteContainer("Tessaron.bin", GameApp::kGameFileTitle, { 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 7 });
    // The twin is ten seconds later than the text, so by the stamps it would be chosen; only its
    // contents can turn the choice back to the text.
    SetAge("Tessaron.bin", -10);
    EXPECT_EQ(ReadGameFile()->gameFileFlags, GameApp::kSkipMovies);
}

} // namespace
} // namespace frontend::test
