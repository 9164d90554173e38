/*
 * Checks how a theme gets from a comma-separated sheet into its fields, from there into the binary
 * body under DATA, and at last to a target as calls for sounds, music, colour and textures. The
 * parsing tests write a sheet under DATARAW and compare fields; the LoadByName tests look at the
 * error list and the files on disk as well. The Apply tests fill the fields by hand, first against
 * a target that records the calls and then against the engine's own sounds, so they need no sheet.
 */
#include "game/files/Theme.h"

#include "engine/core/File.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMgr.h"
#include "engine/testing/SoundTest.h"
#include "game/files/EngineThemeTarget.h"
#include "game/files/FixedText.h"
#include "game/files/MazeFolders.h"
#include "game/tests/GameTestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace game::test {
namespace {

// A theme source: cells 3 and 7 by line, every line padded with empty cells.
std::string ThemeSheet(const std::map<std::pair<int, int>, std::string>& cells, int lines = 28)
{
    std::string text;
    for (int line = 1; line <= lines; ++line) {
        for (int cell = 1; cell <= 10; ++cell) {
            // A cell that is not in the map still gets its comma, so { 4, 7 } stands after six
            // commas on the fourth line whether or not cell 3 is filled.
            if (auto found = cells.find({ line, cell }); found != cells.end())
                text += found->second;
            text += ',';
        }
        text += "\n";
    }
    return text;
}

// Keeps what Apply hands over, in the order of the calls. Sounds and textures add up from call to
// call while music and colour hold just the last value, so a second theme needs a fresh target.
class RecordingTarget : public ThemeTarget {
public:
    void SetSoundFile(const char* key, const char* file) override { sounds.emplace_back(key, file); }
    void SetMusic(const std::vector<Track>& list) override { tracks = list; }
    void SetNeutralColour(float r, float g, float b) override { neutral = { r, g, b }; }
    void AddTexture(const char* file) override { textures.emplace_back(file); }

    std::vector<std::pair<std::string, std::string>> sounds;
    std::vector<Track> tracks;
    std::array<float, 3> neutral {};
    std::vector<std::string> textures;
};

class ThemeTest : public FilesTest {
protected:
    // Hands the sheet straight to ParseText, so the tests see the parsed fields and not a reloaded
    // cache. The open is checked with EXPECT because a gtest ASSERT returns without a value and
    // cannot stand in a function that returns a theme.
    Theme ParseSheet(const std::string& text)
    {
        Write("DATARAW/parse.zkt", text);
        engine::File file;
        EXPECT_TRUE(file.Open(engine::DataRawFolder.c_str(), "parse.zkt", engine::File::kRead, false));
        Theme theme;
        theme.ParseText(file);
        return theme;
    }
};

TEST_F(ThemeTest, SourceWithTheFirstLinesOnly)
{
    const Theme theme = ParseSheet(ThemeSheet(
        { { { 1, 3 }, "Moon" }, { { 2, 3 }, "Grey dust" }, { { 4, 3 }, "MoonBg.bmp" }, { { 4, 7 }, "MzMus1.wav" } },
        4));
    EXPECT_EQ(Text(theme.name), "MOON");
    EXPECT_EQ(std::string_view(theme.description.data()), "GREY DUST");
    EXPECT_EQ(Text(theme.backdrop), "MOONBG.BMP");
    EXPECT_EQ(Text(theme.music[0]), "MZMUS1.WAV");
    EXPECT_EQ(Text(theme.music[1]), "");
    EXPECT_EQ(Text(theme.textures[0]), "");
    EXPECT_EQ(theme.colours[0], (ThemeColour { 132, 145, 219, 0 }));
    EXPECT_EQ(theme.colours[1], (ThemeColour { 255, 255, 255, 0 }));
    EXPECT_EQ(theme.colours[2], (ThemeColour { 0, 0, 0, 0 }));
}

TEST_F(ThemeTest, FullSourceAndItsBody)
{
    std::map<std::pair<int, int>, std::string> cells = {
        { { 1, 3 }, "Gda" },
        { { 2, 3 }, "The series" },
        { { 4, 3 }, "Back.bmp" },
        { { 4, 7 }, "M1.wav" },
        { { 5, 3 }, "Spare.bmp" },
        { { 5, 7 }, "M2.wav" },
        { { 6, 7 }, "M3.wav" },
        { { 8, 3 }, "Brk.wav" },
        { { 8, 7 }, "Walk.wav" },
        { { 9, 3 }, "Bld.wav" },
        { { 9, 7 }, "Run.wav" },
        { { 10, 3 }, "Psh.wav" },
        { { 10, 7 }, "M4.wav" },
        { { 15, 7 }, "T15.bmp" },
        { { 16, 7 }, "Slip.bmp" },
        { { 17, 7 }, "Stick.bmp" },
        { { 20, 7 }, "300" },
        { { 21, 7 }, "20" },
        { { 22, 7 }, "5" },
        { { 26, 7 }, "1" },
        { { 27, 7 }, "2" },
        { { 28, 7 }, "3" },
    };
    for (int i = 1; i <= 14; ++i)
        cells[{ 14 + i, 3 }] = "T" + std::to_string(i) + ".bmp";
    const Theme parsed = ParseSheet(ThemeSheet(cells));
    // 300 is 256 + 44, so the low byte is 44; 20 and 5 fit and stay as they are.
    EXPECT_EQ(parsed.colours[0], (ThemeColour { 44, 20, 5, 0 })) << "colour cells keep their low byte";
    EXPECT_EQ(parsed.colours[1], (ThemeColour { 255, 255, 255, 0 }));
    EXPECT_EQ(parsed.colours[2], (ThemeColour { 1, 2, 3, 0 }));
    EXPECT_EQ(Text(parsed.sounds[3]), "WALK.WAV");
    EXPECT_EQ(Text(parsed.extraTrack), "M4.WAV");
    EXPECT_EQ(Text(parsed.textures[13]), "T14.BMP");
    EXPECT_EQ(Text(parsed.textures[14]), "T15.BMP");
    EXPECT_EQ(Text(parsed.stickyOverlay), "STICK.BMP");

    // A copy is saved, so parsed stays the reference for the colours read back at the end.
    Theme copy = parsed;
    {
        engine::BinaryFile file;
        ASSERT_TRUE(file.Create(engine::DataFolder.c_str(), "gda.zkt", kMazeFileTitle));
        copy.Save(file);
        ASSERT_TRUE(file.Close());
    }
    const Bytes body = Body("DATA/gda.zkt");
    ASSERT_EQ(body.size(), 453u);
    // The body is a run of fixed fields: name 13 bytes, description 64, then 13 for each file
    // name, and three colours of 4 bytes. That gives 77 for the backdrop, 142 for the sounds, 220
    // for the textures, 441 for the colours and 453 in all. Starting from zeros also checks that
    // the rest of each field is zero.
    Bytes expected(453, 0);
    PutText(expected, 0, "GDA");
    PutText(expected, 13, "THE SERIES");
    PutText(expected, 77, "BACK.BMP");
    PutText(expected, 90, "SPARE.BMP");
    PutText(expected, 103, "M1.WAV");
    PutText(expected, 116, "M2.WAV");
    PutText(expected, 129, "M3.WAV");
    // The extra track is stored right behind the five sounds, at 142 + 13 * 5 = 207, and ends
    // where the textures begin.
    const char* sounds[] = { "BRK.WAV", "BLD.WAV", "PSH.WAV", "WALK.WAV", "RUN.WAV", "M4.WAV" };
    for (int i = 0; i < 6; ++i)
        PutText(expected, 142 + 13 * i, sounds[i]);
    for (int i = 0; i < 15; ++i)
        PutText(expected, 220 + 13 * i, "T" + std::to_string(i + 1) + ".BMP");
    PutText(expected, 415, "SLIP.BMP");
    PutText(expected, 428, "STICK.BMP");
    const std::uint8_t colours[] = { 44, 20, 5, 0, 255, 255, 255, 0, 1, 2, 3, 0 };
    std::copy(std::begin(colours), std::end(colours), expected.begin() + 441);
    EXPECT_EQ(body, expected);

    Theme read;
    engine::BinaryFile file;
    ASSERT_TRUE(file.Open(engine::DataFolder.c_str(), "gda.zkt"));
    read.Load(file);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(Text(read.textures[6]), "T7.BMP");
    EXPECT_EQ(read.colours[0], parsed.colours[0]);
}

TEST_F(ThemeTest, CacheIsReadEvenWhenTheSourceIsNewer)
{
    Write("DATARAW/Moon.zkt", ThemeSheet({ { { 1, 3 }, "First" } }));
    Theme first;
    first.LoadByName("Moon.zkt");
    EXPECT_EQ(Text(first.name), "FIRST");
    EXPECT_TRUE(std::filesystem::exists(Path("DATA/Moon.zkt")));
    // With the cache aged and the source rewritten after it, a load that compared file times would
    // give SECOND.
    SetAge("DATA/Moon.zkt", -100);
    Write("DATARAW/Moon.zkt", ThemeSheet({ { { 1, 3 }, "Second" } }));
    Theme second;
    second.LoadByName("Moon.zkt");
    EXPECT_EQ(Text(second.name), "FIRST");
    EXPECT_TRUE(errors.empty());

    Theme missing;
    missing.LoadByName("None.zkt");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ThemeTest, BodiesNamingFilesOutsideTheirFoldersAreRefused)
{
    // The body has the right title and size, so the texture name at 220 is its one fault. The
    // theme's name must stay empty too: one bad field refuses the whole body, not just itself.
    Bytes body(453, 0);
    PutText(body, 0, "EVIL");
    PutText(body, 220, "..\\..\\x.bmp");
    WriteContainer("DATA/evil.zkt", kMazeFileTitle, body);
    Theme theme;
    theme.LoadByName("evil.zkt");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Text(theme.name), "");

    errors.clear();
    theme.LoadByName("../evil.zkt");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ThemeTest, SourcesNamingFilesOutsideTheirFoldersAreRefusedAndNotCached)
{
    // The names cover a parent folder, a subfolder, a drive prefix and a forward slash, spread
    // over different kinds of field.
    const struct {
        int line;
        int cell;
        const char* name;
    } cases[] = {
        { 4, 3, "..\\x.bmp" }, // backdrop
        { 15, 3, "A\\WALL.BMP" }, // texture 1
        { 16, 7, "C:SLIP.BMP" }, // slippery overlay
        { 8, 7, "../walk.wav" }, // sound
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // A cached file is preferred to its source, so DATA is emptied to make each case read its
        // own sheet.
        std::filesystem::remove_all(Path("DATA"));
        Write("DATARAW/Bad.zkt", ThemeSheet({ { { 1, 3 }, "Bad" }, { { c.line, c.cell }, c.name } }));
        Theme theme;
        theme.LoadByName("Bad.zkt");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Bad.zkt"), std::string::npos) << errors[0];
        EXPECT_EQ(Text(theme.name), "");
        EXPECT_FALSE(std::filesystem::exists(Path("DATA/Bad.zkt")));
    }
}

TEST_F(ThemeTest, ApplyHandsTheThemeOn)
{
    Theme theme;
    // music[1] stays empty, and the play list closes the gap: M1, M3, the extra track, then the
    // speed track, four in all.
    CopyField(theme.music[0], "M1.wav");
    CopyField(theme.music[2], "M3.wav");
    CopyField(theme.extraTrack, "M4.wav");
    CopyField(theme.sounds[0], "Brk.wav");
    CopyField(theme.sounds[4], "Run.wav");
    CopyField(theme.textures[0], "T1.bmp");
    RecordingTarget target;
    theme.Apply(target);
    ASSERT_EQ(target.sounds.size(), 2u) << "an empty name leaves its sound alone";
    EXPECT_EQ(target.sounds[0], (std::pair<std::string, std::string> { "BREAK", "Brk.wav" }));
    EXPECT_EQ(target.sounds[1], (std::pair<std::string, std::string> { "RUN", "Run.wav" }));
    ASSERT_EQ(target.tracks.size(), 4u);
    EXPECT_EQ(target.tracks[1].file, "M3.wav");
    EXPECT_TRUE(target.tracks[1].flag);
    EXPECT_EQ(target.tracks[2].file, "M4.wav");
    EXPECT_FALSE(target.tracks[2].flag);
    EXPECT_EQ(target.tracks[3].file, "SpeedPUp.wav");
    EXPECT_FLOAT_EQ(target.neutral[0], 132 / 255.0f);
    // Only one texture field is filled, yet four calls are expected, so the number of calls is not
    // the number of filled fields.
    EXPECT_EQ(target.textures.size(), 4u);
    EXPECT_EQ(target.textures[0], "T1.bmp");

    // A second track without a first gives no list at all; even the speed track is left out.
    Theme silent;
    CopyField(silent.music[1], "M2.wav");
    RecordingTarget quiet;
    silent.Apply(quiet);
    EXPECT_TRUE(quiet.tracks.empty()) << "no first track, no play list";
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

class EngineThemeTest : public engine::test::SoundTest { };

TEST_F(EngineThemeTest, SoundsAndMusicReachTheEngine)
{
    for (const char* track : { "M1.wav", "M3.wav", "SpeedPUp.wav" })
        WriteWav(track, Pattern(2000));
    // BREAK is the key under which sounds[0] is handed on, so Apply must find this sound and
    // replace old.wav.
    auto* breakSound
        = new engine::Sound("BREAK", engine::AudioFolder.c_str(), "old.wav", engine::Sound::kEffect, 100, 0);
    breakSound->Activate();
    Theme theme;
    CopyField(theme.music[0], "M1.wav");
    CopyField(theme.music[1], "Missing.wav");
    CopyField(theme.music[2], "M3.wav");
    CopyField(theme.sounds[0], "Brk.wav");
    CopyField(theme.textures[1], "T2.bmp");
    EngineThemeTarget target;
    theme.Apply(target);
    EXPECT_EQ(breakSound->GetFileName(), "Brk.wav");
    ASSERT_NE(target.Music(), nullptr);
    EXPECT_EQ(target.Music()->GetTrackCount(), 3) << "M1, M3 and the speed track; a missing track is left out";
    EXPECT_EQ(target.Textures(), (std::vector<std::string> { "T2.bmp" }));
    EXPECT_FLOAT_EQ(target.NeutralColour()[2], 219 / 255.0f);
    // breakSound is a plain pointer, so the sounds may go only after the last check that reads it.
    engine::SoundManager().DeleteAllSounds();
}

} // namespace
} // namespace game::test
