/*
 * Runs the music engine against a real song file in a temporary folder, with a clock the test
 * moves by hand and a log in place of message boxes. The fixture writes the file and makes its
 * folder current, the engine is built over the fixture's sound device, and Play alternates clock
 * steps with engine updates. The tests cover a normal start and stop, failures forced at a chosen
 * step, failures caused by bad input, and styles with few motifs.
 */
#include "puzzle/music/MusicEngine.h"

#include "PuzzleTestSupport.h"
#include "platform/clock/Clock.h"
#include "platform/fs/CurrentDirectory.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/headless/HeadlessSoundOutput.h"

#include <fstream>
#include <gtest/gtest.h>

namespace puzzle {
namespace {

// Records what each message box said.
class MessageLog final : public platform::MessageBox {
public:
    platform::MessageAnswer Show(const std::string& title, const std::string& text, platform::MessageButtons,
        platform::MessageIcon icon) override
    {
        // The suffix records the icon, so a test that compares the whole string also checks that
        // the box was shown as an error.
        shown.push_back(title + ": " + text + (icon == platform::MessageIcon::Stop ? " (error)" : ""));
        return platform::MessageAnswer::Ok;
    }
    std::vector<std::string> shown;
};

// One note held for the first half of a 480-tick clip. The channel is OR-ed into the low four bits
// of the MIDI status byte, so it must lie in 0..15; a larger value would change the kind of
// message.
MidiClip Phrase(int channel)
{
    MidiClip clip;
    clip.lengthTicks = 480;
    clip.events = { { 0, static_cast<std::uint8_t>(0x90 | channel), 72, 100 },
        { 240, static_cast<std::uint8_t>(0x80 | channel), 72, 0 } };
    return clip;
}

// A folder holding a song file with `motifs` motifs (no style at all when negative), made current
// for the test.
class MusicFixture {
public:
    // The current directory is saved before the body changes it, and the destructor puts it back
    // before folder_ is destroyed. Each test declares its engine after the fixture, so the engine
    // goes first, while the sound device and message log it was given still exist.
    explicit MusicFixture(int motifs, MidiClip song = Phrase(0))
        : previous_(platform::fs::CurrentDirectory())
        , sound_(std::make_unique<platform::headless::HeadlessSoundOutput>(clock_, ""))
    {
        SongFile file;
        file.song = std::move(song);
        // Zero motifs still gives a style, only an empty one; a negative count leaves the optional
        // unset. Motif i plays on channel 1 + i, which keeps it off channel 0 of the default song.
        if (motifs >= 0) {
            file.style.emplace();
            for (int i = 0; i < motifs; ++i)
                file.style->push_back({ "Motif" + std::to_string(i), Phrase(1 + i) });
        }
        const auto bytes = WriteSongFile(file);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before an engine looks for them. Binary mode keeps byte values that look like line ends
        // unchanged.
        std::ofstream(folder_.File("Lumo.sgp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(platform::fs::SetCurrentDirectory(folder_.Path().string()), 0u);
    }
    ~MusicFixture() { (void)platform::fs::SetCurrentDirectory(previous_); }

    MusicEngine Engine(MusicSetup setup = { DefaultSoundFont(), std::nullopt })
    {
        return MusicEngine(sound_, messages, std::move(setup));
    }
    void RemoveSongFile() { std::filesystem::remove(folder_.File("Lumo.sgp")); }
    void Play(MusicEngine& engine, std::uint32_t ms)
    {
        // Time moves in whole steps of 10 ms, so 200 gives 20 updates and a value such as 25 is
        // rounded up to 30.
        for (std::uint32_t t = 0; t < ms; t += 10) {
            clock_.Advance(10);
            engine.Update();
        }
    }

    MessageLog messages;

private:
    test::TempFolder folder_;
    std::string previous_;
    platform::ManualClock clock_;
    platform::MixerSoundDevice sound_;
};

TEST(MusicEngineTest, StartsPlaysAndStops)
{
    MusicFixture fixture(4);
    MusicEngine music = fixture.Engine();
    ASSERT_EQ(music.StartMusic(), MusicEngine::kOk);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.MotifNames()[0], "Motif0");
    EXPECT_EQ(music.MotifNames()[3], "Motif3");
    // The slot after the last of the four motifs can be read and holds an empty name.
    EXPECT_TRUE(music.MotifNames()[4].empty());
    fixture.Play(music, 200);
    music.StopMusic();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(fixture.messages.shown.empty());
}

TEST(MusicEngineTest, EachFailingStepShowsItsMessageOnceAndLeavesTheMusicOff)
{
    const std::pair<MusicStep, const char*> cases[] = {
        { MusicStep::InitializeThread, "Could not initialize COM" },
        { MusicStep::CreateLoader, "Could not create DMusic Loader" },
        { MusicStep::CreatePerformance, "Could not create DMusic Performance" },
        { MusicStep::InitializePerformance, "Could not initialize Performance" },
        { MusicStep::CreatePort, "Could not create port" },
        { MusicStep::Activate, "Could not activate DMusic" },
        { MusicStep::AddPort, "Could not add port" },
        { MusicStep::LoadSegment, "Could not load segment" },
        { MusicStep::GetStyle, "Could not get DMusic style" },
    };
    for (const auto& [step, text] : cases) {
        // A new fixture per case starts with an empty log, so comparing the whole list proves that
        // exactly one message was shown.
        MusicFixture fixture(4);
        MusicEngine music = fixture.Engine({ DefaultSoundFont(), step });
        EXPECT_EQ(music.StartMusic(), MusicEngine::kFailed) << text;
        EXPECT_FALSE(music.IsPlaying());
        EXPECT_EQ(fixture.messages.shown, std::vector<std::string> { std::string("Lumo 3D: ") + text + " (error)" });
        EXPECT_EQ(music.PlayMotifNumber(0), MusicEngine::kOk) << "no song: nothing to do";
    }
}

TEST(MusicEngineTest, RealFailuresReachTheirSteps)
{
    {
        MusicFixture fixture(4);
        // No step is forced to fail here: the file is gone before StartMusic runs, and the error
        // must come from the loading step itself.
        fixture.RemoveSongFile();
        MusicEngine music = fixture.Engine();
        EXPECT_EQ(music.StartMusic(), MusicEngine::kFailed);
        EXPECT_EQ(fixture.messages.shown, std::vector<std::string> { "Lumo 3D: Could not load segment (error)" });
    }
    {
        MusicFixture fixture(-1);
        MusicEngine music = fixture.Engine();
        EXPECT_EQ(music.StartMusic(), MusicEngine::kFailed);
        EXPECT_EQ(fixture.messages.shown, std::vector<std::string> { "Lumo 3D: Could not get DMusic style (error)" });
    }
    {
        // A song shorter than one sample would repeat on the same sample without end.
        MidiClip instant = Phrase(0);
        // The whole song is one tick, 1/30000 of a beat. Cutting the events to one drops the
        // note-off at tick 240, which would lie far beyond that length.
        instant.ticksPerBeat = 30000;
        instant.lengthTicks = 1;
        instant.events.resize(1);
        MusicFixture fixture(4, instant);
        MusicEngine music = fixture.Engine();
        EXPECT_EQ(music.StartMusic(), MusicEngine::kFailed);
        EXPECT_FALSE(music.IsPlaying());
        EXPECT_EQ(fixture.messages.shown, std::vector<std::string> { "Lumo 3D: Could not load segment (error)" });
    }
    {
        MusicFixture fixture(4);
        MusicEngine music = fixture.Engine({ "/nonexistent/GeneralMidi.sf2", std::nullopt });
        EXPECT_EQ(music.StartMusic(), MusicEngine::kFailed);
        EXPECT_EQ(fixture.messages.shown, std::vector<std::string> { "Lumo 3D: Could not create port (error)" });
    }
}

TEST(MusicEngineTest, AStyleWithTwoMotifsPlaysOnlyThose)
{
    MusicFixture fixture(2);
    MusicEngine music = fixture.Engine();
    ASSERT_EQ(music.StartMusic(), MusicEngine::kOk);
    EXPECT_EQ(music.PlayMotifNumber(0), MusicEngine::kOk);
    EXPECT_EQ(music.PlayMotifNumber(1), MusicEngine::kOk);
    // With the music running, a motif the style lacks is an error, unlike the call after a failed
    // start, which returns kOk. The failed calls must not stop the song, as the check after 1000
    // ms shows.
    EXPECT_EQ(music.PlayMotifNumber(2), MusicEngine::kFailed);
    EXPECT_EQ(music.PlayMotifNumber(3), MusicEngine::kFailed);
    fixture.Play(music, 1000);
    EXPECT_TRUE(music.IsPlaying());
}

} // namespace
} // namespace puzzle
