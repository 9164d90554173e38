/*
 * Checks which sounds are registered, and whether music plays, as the app switches between its
 * interface set and its in-game set. The fixture first writes a wave file for each table entry,
 * then the tests call the app directly or through the mode host and compare the sound list, order
 * included, with the tables. The tests look into the sound manager's playing list to see whether
 * other music outlives a switch. The stepped fade is tested apart, on a sound that only records
 * its volumes.
 */
#include "engine/sound/StreamedMusic.h"
#include "engine/testing/SoundTest.h"
#include "frontend/app/GameApp.h"
#include "game/files/SoundKeys.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace frontend::test {
namespace {

class SoundTablesTest : public engine::test::SoundTest {
protected:
    SoundTablesTest()
    {
        for (const game::TableSound& entry : game::kInterfaceSounds)
            WriteWav(entry.file, Pattern(2205));
        for (const game::TableSound& entry : game::kInGameSounds)
            WriteWav(entry.file, Pattern(2205));
        WriteWav(game::kInterfaceMusic, Pattern(22050));
        WriteWav("Tile.wav", Pattern(2205));
    }
    // Runs while the app and the base fixture still exist. Some tests have already ended the music
    // by then, so the call also happens with interfaceMusic null.
    ~SoundTablesTest() override { app.EndInterfaceMusic(); }

    // The registered sounds in the order of the sound list, with their flags and volumes.
    struct Registered {
        std::string key;
        std::uint8_t flags;
        float volume;
        // Volumes are compared exactly, so a table's value has to come back from the sound
        // unchanged.
        bool operator==(const Registered&) const = default;
    };
    static std::vector<Registered> RegisteredSounds()
    {
        std::vector<Registered> found;
        engine::SoundManager().SoundList.ForEach([&found](engine::Object* item) {
            const auto* sound = static_cast<engine::Sound*>(item);
            found.push_back({ std::string(sound->GetName()), sound->GetFlags(), sound->GetVolume() });
        });
        return found;
    }
    template <std::size_t N> static std::vector<Registered> Expected(const std::array<game::TableSound, N>& table)
    {
        std::vector<Registered> expected;
        for (const game::TableSound& entry : table)
            expected.push_back({ entry.key, engine::Sound::kEffect | engine::Sound::kGlobal, entry.volume });
        return expected;
    }

    GameApp app;
};

TEST_F(SoundTablesTest, TheInterfaceSetReplacesEveryEffectAndMakesTheMusicStopped)
{
    // Registered without kGlobal, so if it stayed behind it would match no expected entry.
    Register("TILE", "Tile.wav", engine::Sound::kEffect);
    app.LoadGameSounds();
    app.StartInterfaceAudio();
    EXPECT_EQ(RegisteredSounds(), Expected(game::kInterfaceSounds));
    ASSERT_NE(app.interfaceMusic, nullptr);
    EXPECT_EQ(app.interfaceMusic->GetFlags() & engine::Sound::kGlobal, engine::Sound::kGlobal);
    EXPECT_TRUE(app.interfaceMusic->IsStopped());
    app.PlayInterfaceMusic();
    EXPECT_FALSE(app.interfaceMusic->IsStopped());
}

TEST_F(SoundTablesTest, TheInGameSetReplacesTheInterfaceSetAndEndsTheMusic)
{
    app.StartInterfaceAudio();
    app.LoadGameSounds();
    // Steps at half volume, set once loaded; the breaking sounds and the swish at 85.
    EXPECT_EQ(RegisteredSounds(), Expected(game::kInGameSounds));
    EXPECT_EQ(app.interfaceMusic, nullptr);
    EXPECT_FALSE(engine::SoundManager().HasSound(game::kOvalSelect1));
}

TEST_F(SoundTablesTest, AfterAMazeTheModesHostBringsBackTheInterfaceSetWithItsMusicPlaying)
{
    ASSERT_EQ(game::TheModeHost, &app);
    app.LoadGameSounds();
    // This path also starts the music, whereas StartInterfaceAudio alone leaves it stopped.
    game::TheModeHost->StartMenuAudio();
    EXPECT_EQ(RegisteredSounds(), Expected(game::kInterfaceSounds));
    ASSERT_NE(app.interfaceMusic, nullptr);
    EXPECT_FALSE(app.interfaceMusic->IsStopped());
}

TEST_F(SoundTablesTest, MusicThatIsNoEffectSurvivesTheSwitch)
{
    auto* music = new engine::StreamedMusic(game::kInterfaceMusic);
    app.StartInterfaceAudio();
    app.LoadGameSounds();
    std::size_t instances = 0;
    // Adds one for each entry that is this very object, so a removed and a doubled entry both fail
    // the check for 1.
    engine::SoundManager().PlayingList.ForEach([&](engine::Object* item) { instances += item == music; });
    EXPECT_EQ(instances, 1u);
    delete music;
}

// The music a maze's teardown leaves playing: the menus fade it out over a second (it then goes by
// itself), the next maze's sounds cut it at once.
TEST_F(SoundTablesTest, TheMusicOfAMazeLeftFadesIntoTheMenusAndStopsForTheNextMaze)
{
    // Compares addresses without following the pointer, so it can still be asked once the music
    // has been deleted.
    const auto playing = [](const engine::Sound* sound) {
        bool found = false;
        engine::SoundManager().PlayingList.ForEach([&](engine::Object* item) { found |= item == sound; });
        return found;
    };
    for (const bool toMenus : { true, false }) {
        SCOPED_TRACE(toMenus ? "to the menus" : "to the next maze");
        app.LoadGameSounds();
        auto* music = new engine::StreamedMusic(game::kInterfaceMusic);
        music->PlayRandomTrack(0, 0);
        engine::SoundManager().DeleteAllSoundsBut(music);
        if (toMenus) {
            game::TheModeHost->StartMenuAudio();
            Tick(500);
            EXPECT_TRUE(playing(music)) << "half way through its fade";
            EXPECT_FALSE(music->IsStopped());
            EXPECT_LT(music->GetAttenuation(), -10);
            // 500 and 600 make 1100 ms, past the one-second fade.
            Tick(600);
            Tick(10);
        } else {
            // No tick follows, so the music has to be gone as soon as this call returns.
            app.LoadGameSounds();
        }
        EXPECT_FALSE(playing(music));
    }
}

// A sound that notes every volume it is given.
class VolumeRecorder : public engine::Sound {
public:
    // Does not pass the volume on to the base class.
    void SetVolume(float volume) override { volumes.push_back(volume); }
    std::vector<float> volumes;
};

TEST(FadeOutInSteps, TenOnceThenNineToZeroEach2048Times)
{
    VolumeRecorder music;
    FadeOutInSteps(music);
    // One step at 10 and ten levels of 2048 steps: 1 + 10 * 2048 = 20481.
    ASSERT_EQ(music.volumes.size(), 20481u);
    EXPECT_EQ(music.volumes.front(), 10.0f);
    std::map<float, int> counts;
    for (const float volume : music.volumes)
        ++counts[volume];
    EXPECT_EQ(counts[10.0f], 1);
    for (int v = 0; v <= 9; ++v)
        EXPECT_EQ(counts[static_cast<float>(v)], 2048) << v;
    // Read backwards the volumes never fall, so played forwards they never rise; with the counts
    // above, this fixes the whole sequence.
    EXPECT_TRUE(std::is_sorted(music.volumes.rbegin(), music.volumes.rend()));
}

} // namespace
} // namespace frontend::test
