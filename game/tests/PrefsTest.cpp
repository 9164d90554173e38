/*
 * Checks that the game's shared preferences and each player's own are saved in a fixed byte
 * layout, read back, and replaced by defaults when a file cannot be used. Many tests save a good
 * file, patch bytes of its body, wrap it again with WriteContainer and then look at what LoadFile
 * makes of it. Settings, sound volumes and the gamepad probe are shared by the whole process, so
 * the fixture puts them back around each test. The last two tests check only how names are turned
 * into file names or refused, and need no fixture.
 */
#include "engine/core/File.h"
#include "engine/sound/SoundMgr.h"
#include "game/files/FileNames.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"
#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// The tests work on the global settings and the sound manager as well as on local objects. What
// one test leaves there would reach the next, so setup and teardown belong here rather than in the
// tests.
class PrefsTest : public FilesTest {
protected:
    // Without a probe no gamepad counts as attached. The expected bytes and defaults rest on that,
    // and a test that wants a gamepad installs its own probe.
    PrefsTest() { SetGamepadProbe(nullptr); }
    // The probe is cleared before the defaults are set, because a controller's default bindings
    // depend on the gamepad the probe reports.
    ~PrefsTest() override
    {
        SetGamepadProbe(nullptr);
        GamePreferences().SetDefaults();
        PlayerPreferences().SetDefaults();
        engine::SoundManager().SetEffectsVolume(100.0f);
        engine::SoundManager().SetVoiceVolume(100.0f);
        engine::SoundManager().SetMusicVolume(100.0f);
    }

    // Builds the 59 bytes expected for one controller: 14 bindings of four bytes each, low byte
    // first, fill 0 to 55, and three single bytes follow. Binding 3, for example, lies at 12 to
    // 15.
    static Bytes ControllerBytes(const ControllerConfig& controller)
    {
        Bytes bytes(59, 0);
        for (std::size_t i = 0; i < 14; ++i)
            PutLE32(bytes, 4 * i, controller.bindings[i]);
        bytes[56] = controller.buttonCount;
        bytes[57] = controller.usesGamepad ? 1 : 0;
        bytes[58] = controller.gamepadKind;
        return bytes;
    }
};

// Pins the whole layout of the shared file. A change of any offset here means that files already
// saved would be read wrongly.
TEST_F(PrefsTest, GamePreferencesBody)
{
    GamePrefs prefs;
    prefs.effectsVolume = 90;
    prefs.voiceVolume = 80;
    prefs.musicVolume = 10;
    prefs.lowResolution = 1;
    prefs.hudMode = 2;
    prefs.cameraShot = 1;
    prefs.SetPlayerName("ANNE");
    prefs.SaveFile();
    const Bytes body = Body("SAVES/zatk.dat");
    // 38 bytes of general settings and two controllers of 59 bytes make 156. The test stops here
    // on another size.
    ASSERT_EQ(body.size(), 156u);
    Bytes expected(156, 0);
    PutLE32(expected, 0, 1);
    PutLE32(expected, 4, 90);
    PutLE32(expected, 8, 80);
    PutLE32(expected, 12, 10);
    // This setting takes a single byte, so the words after it stand at the odd offsets 17 and 21,
    // without padding.
    expected[16] = 1;
    PutLE32(expected, 17, 2);
    PutLE32(expected, 21, 1);
    // The name has 13 bytes, 25 to 37. "ANNE" fills four of them, and the other nine must be zero
    // in the file too.
    PutText(expected, 25, "ANNE");
    // Controller 1: gamepad defaults without a gamepad; controller 2: the keyboard.
    ControllerConfig pad;
    pad.SetDefaults(false);
    ControllerConfig keys;
    keys.SetDefaults(true);
    const Bytes padBytes = ControllerBytes(pad);
    const Bytes keyBytes = ControllerBytes(keys);
    // The second controller starts at 38 + 59 = 97.
    std::copy(padBytes.begin(), padBytes.end(), expected.begin() + 38);
    std::copy(keyBytes.begin(), keyBytes.end(), expected.begin() + 97);
    EXPECT_EQ(body, expected);
    // The expected bytes come from the same SetDefaults as the saved ones, so the comparison above
    // would not notice changed defaults. These three values do.
    EXPECT_EQ(pad.bindings[0], 31u);
    EXPECT_EQ(pad.gamepadKind, 4);
    EXPECT_EQ(keys.bindings[13], 208u);
}

TEST_F(PrefsTest, FirstLoadWritesTheDefaultsAndMakesTheFolder)
{
    GamePrefs prefs;
    // A name other than the default, so that "PLAYER" below shows that the load replaced what the
    // object held.
    prefs.SetPlayerName("OLD");
    prefs.LoadFile();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(prefs.GetPlayerName(), "PLAYER");
    EXPECT_EQ(prefs.effectsVolume, 100u);
    EXPECT_EQ(prefs.voiceVolume, 75u);
    EXPECT_EQ(prefs.musicVolume, 30u);
    EXPECT_EQ(prefs.hudMode, 3u);
    EXPECT_EQ(Body("SAVES/zatk.dat").size(), 156u);
}

// Volumes are percentages in the file and in the setters, but the sound manager returns them as
// fractions: 40 comes back as 0.4.
TEST_F(PrefsTest, LoadAppliesVolumesAndReadsTheFile)
{
    GamePrefs written;
    written.effectsVolume = 40;
    written.musicVolume = 20;
    written.SetPlayerName("BOB");
    written.SaveFile();
    Bytes body = Body("SAVES/zatk.dat");
    body[16] = 7;
    WriteContainer("SAVES/zatk.dat", GamePrefs::kTitle, body);

    GamePrefs read;
    read.LoadFile();
    EXPECT_EQ(read.GetPlayerName(), "BOB");
    EXPECT_EQ(read.lowResolution, 1) << "any nonzero byte reads as 1";
    EXPECT_FLOAT_EQ(engine::SoundManager().GetEffectsVolume(), 0.4f);
    EXPECT_FLOAT_EQ(engine::SoundManager().GetMusicVolume(), 0.2f);
}

// A valid word other than 1 says the file holds no settings: it is replaced without a word. Values
// out of range mean a damaged file: it is set aside, and the player is told.
TEST_F(PrefsTest, InvalidFilesAreReplacedByTheDefaults)
{
    GamePrefs written;
    written.effectsVolume = 5;
    written.SetPlayerName("BOB");
    written.SaveFile();
    const Bytes good = Body("SAVES/zatk.dat");
    // Each case changes one spot of a good body. Offset 97 + 58 = 155 is the last byte, the second
    // controller's gamepad kind; offset 17 is the low byte of the display mode.
    const struct {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        bool told;
    } cases[] = {
        { "valid word 0", 0, 0, false },
        { "valid word 2", 0, 2, false },
        { "name of 13 characters", 25, 'X', true },
        { "gamepad kind 9", 97 + 58, 9, true },
        { "display mode 5", 17, 5, true },
    };
    for (const auto& c : cases) {
        Bytes bytes = good;
        bytes[c.offset] = c.value;
        // Thirteen letters fill the name's field and leave no closing zero. The single byte set
        // above would only turn "BOB" into the valid name "XOB".
        if (c.offset == 25)
            std::fill(bytes.begin() + 25, bytes.begin() + 38, 'X');
        WriteContainer("SAVES/zatk.dat", GamePrefs::kTitle, bytes);
        // The damaged file holds an effects volume of 5, so a load that applied it would leave
        // 0.05 here instead of 1.0.
        engine::SoundManager().SetEffectsVolume(100.0f);
        errors.clear();
        GamePrefs read;
        read.SetPlayerName("BEFORE");
        read.LoadFile();
        EXPECT_EQ(read.GetPlayerName(), "PLAYER") << c.what;
        EXPECT_FLOAT_EQ(engine::SoundManager().GetEffectsVolume(), 1.0f) << c.what << ": nothing applied";
        EXPECT_EQ(Body("SAVES/zatk.dat")[0], 1) << c.what << ": the defaults were written back";
        EXPECT_EQ(errors.size(), c.told ? 1u : 0u) << c.what;
    }
}

// The file is saved with a gamepad of kind 2 and 10 buttons and loaded with one of kind 1 and 8
// buttons. Controller 1 then takes the layout of the attached one, while controller 2 is read as
// saved.
TEST_F(PrefsTest, ControllerOneFollowsTheAttachedGamepad)
{
    SetGamepadProbe([] { return GamepadInfo { true, 10, 2 }; });
    GamePrefs written;
    written.controller2.bindings[3] = 99;
    written.SaveFile();
    SetGamepadProbe([] { return GamepadInfo { true, 8, 1 }; });
    GamePrefs read;
    read.LoadFile();
    EXPECT_EQ(read.controller1.gamepadKind, 1);
    EXPECT_EQ(read.controller1.bindings[3], 3u) << "the kind-1 layout";
    EXPECT_EQ(read.controller1.buttonCount, 8);
    EXPECT_EQ(read.controller2.bindings[3], 99u) << "controller 2 keeps the file's bindings";

    // Four buttons are numbered 0 to 3, so binding 3 is the last that can keep its button.
    SetGamepadProbe([] { return GamepadInfo { true, 4, 0 }; });
    ControllerConfig other;
    other.SetDefaults(false);
    EXPECT_EQ(other.bindings[3], 3u);
    EXPECT_EQ(other.bindings[4], 31u) << "buttons the pad does not have";
}

TEST_F(PrefsTest, BindingsBeyondTheButtonsAndKeysAreUnbound)
{
    GamePrefs written;
    written.controller1.usesGamepad = true;
    written.controller1.bindings = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    written.controller2.bindings[12] = 200;
    written.SetPlayerName("BOB");
    written.SaveFile();
    Bytes bytes = Body("SAVES/zatk.dat");
    PutLE32(bytes, 38 + 4 * 2, 32); // a button the joystick cannot have
    // Cut to 16 bits this would be the ordinary code 0x39, so the range has to be checked on the
    // full word.
    PutLE32(bytes, 38 + 59 + 4 * 3, 0x10039); // a scan code beyond the key table
    WriteContainer("SAVES/zatk.dat", GamePrefs::kTitle, bytes);
    GamePrefs read;
    read.LoadFile();
    EXPECT_EQ(read.GetPlayerName(), "BOB") << "the rest of the file stands";
    // The bindings beside the two bad ones are intact: a bad value costs only its own entry.
    EXPECT_EQ(read.controller1.bindings[1], 1u);
    EXPECT_EQ(read.controller1.bindings[2], ControllerConfig::kNoButton);
    EXPECT_EQ(read.controller2.bindings[3], ControllerConfig::kUnboundKey);
    EXPECT_EQ(read.controller2.bindings[12], 200u);
}

// Only another attached gamepad replaces the saved layout. With none attached, the changed binding
// 0 and the kind survive the load.
TEST_F(PrefsTest, UnpluggingTheGamepadKeepsItsSavedBindings)
{
    SetGamepadProbe([] { return GamepadInfo { true, 10, 2 }; });
    GamePrefs written;
    written.controller1.SetDefaults(false);
    written.controller1.bindings[0] = 7;
    written.SaveFile();
    SetGamepadProbe(nullptr);
    GamePrefs read;
    read.LoadFile();
    EXPECT_EQ(read.controller1.gamepadKind, 2);
    EXPECT_EQ(read.controller1.bindings[0], 7u);
}

// Saving goes through a temporary name beside the real file, so a write that fails there does not
// touch the earlier save.
TEST_F(PrefsTest, FailedWriteLeavesThePreviousFile)
{
    GamePrefs written;
    written.SetPlayerName("FIRST");
    written.SaveFile();
    const Bytes before = Read("SAVES/zatk.dat");
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directories(Path("SAVES/zatk.dat.new"));
    written.SetPlayerName("SECOND");
    written.SaveFile();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\r\nFile: zatk.dat\r\nPath: " + Path("SAVES").string() + "\r\n"), std::string::npos)
        << "the file and its folder, not the temporary: " << errors[0];
    EXPECT_EQ(Read("SAVES/zatk.dat"), before);
}

TEST_F(PrefsTest, NewPlayerGetsADefaultFile)
{
    // The player's file is named after the player in the global game preferences, so the name has
    // to be set before loading or saving.
    GamePreferences().SetPlayerName("PLAYER");
    PlayerPrefs& prefs = PlayerPreferences();
    prefs.colour = 5;
    prefs.LoadFile();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Body("SAVES/PLAYER.dat"), (Bytes { 0x51, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(prefs.character, 81);
    EXPECT_EQ(prefs.colour, 0);
    EXPECT_EQ(prefs.lastMazeCompleted, 0u);

    prefs.character = 80;
    prefs.colour = 3;
    prefs.lastMazeCompleted = 0x01020304;
    EXPECT_TRUE(prefs.SaveFile());
    // The body is six bytes: character, colour, then the last maze as a word with its low byte
    // first, so 0x01020304 is stored as 4, 3, 2, 1.
    EXPECT_EQ(Body("SAVES/PLAYER.dat"), (Bytes { 80, 3, 4, 3, 2, 1 }));
    // Clears the values in memory, so that the number checked below can only come from the file.
    prefs.SetDefaults();
    prefs.LoadFile();
    EXPECT_EQ(prefs.lastMazeCompleted, 0x01020304u);
}

// The name is cut to eight characters for the file. If loading and saving cut it differently, the
// load would miss the file and give 0 instead of 12.
TEST_F(PrefsTest, LongNamesLoadAndSaveTheSameFile)
{
    GamePreferences().SetPlayerName("ABCDEFGHI");
    PlayerPrefs& prefs = PlayerPreferences();
    prefs.lastMazeCompleted = 12;
    EXPECT_TRUE(prefs.SaveFile());
    EXPECT_TRUE(std::filesystem::exists(Path("SAVES/ABCDEFGH.dat")));
    prefs.SetDefaults();
    prefs.LoadFile();
    EXPECT_EQ(prefs.lastMazeCompleted, 12u) << "the file that was saved is the one that is read";
}

TEST_F(PrefsTest, TextLines)
{
    Write("DATA/player.txt", "COLOR 3\nWINS 4\n");
    engine::File file;
    ASSERT_TRUE(file.Open(engine::DataFolder.c_str(), "player.txt", engine::File::kRead, false));
    PlayerPrefs prefs;
    // The text names only the colour, so the other fields keep their defaults, and the 4 after
    // WINS must not end up in any of them.
    prefs.ParseText(file);
    EXPECT_EQ(prefs.colour, 3);
    EXPECT_EQ(prefs.character, 81);
    EXPECT_EQ(prefs.lastMazeCompleted, 0u);
    prefs.ParseText(file);
    EXPECT_EQ(prefs.lastMazeCompleted, 0u) << "an unknown word reads nothing";
}

// Separators, dots and characters that Windows forbids are dropped, and at most eight characters
// are kept. A name with nothing left, such as "..", falls back to PLAYER.
TEST(SaveNameTest, PlayerNamesBecomeSafeFileNames)
{
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        { "PLAYER", "PLAYER.dat" },
        { "..\\..\\W", "W.dat" },
        { "../etc", "etc.dat" },
        { "C:BOOT", "CBOOT.dat" },
        { "a<b>|?*\"", "ab.dat" },
        { "..", "PLAYER.dat" },
        { "", "PLAYER.dat" },
        { "TOOLONGNAME", "TOOLONGN.dat" },
        { "DOT.", "DOT.dat" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerPrefs::FileNameFor(c.name), c.file) << c.name;
}

// This check refuses a name instead of repairing it. Spaces and a single inner dot pass;
// separators, a colon, two dots in a row and control characters do not.
TEST(SaveNameTest, PlainFileNames)
{
    for (const char* good : { "level01.maz", "Default.zkt", "a b" })
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    for (const char* bad : { "", ".", "..", "..\\x", "a/b", "C:x", "x\\", "a..b", "tab\t" })
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

} // namespace
} // namespace game::test
