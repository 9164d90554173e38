// A program built on the engine's application shell and its sound manager, for the end-to-end
// tests: it registers sounds by key, plays effects, a looping sound, a voice line and a streamed
// music with several tracks on a fixed schedule of the frame clock, and logs on standard output
// when each one started (in platform clock milliseconds), the master volumes and attenuations, and
// the releases and restores of the sound device. The volume keys step the master volumes.
#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/app/VolumeKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "engine/sound/StreamedMusic.h"
#include "engine/testing/TestProgramMain.h"

#include <cstdio>
#include <string>

namespace {

using namespace engine;

constexpr const char* kTitle = "Zorby Sound Demo";
constexpr const char* kScreen = "SOUND_SCREEN";
constexpr float kGameFrameRate = 17.0f;

// The schedule, in milliseconds of the frame clock.
constexpr std::uint32_t kFirstJump = 300;
constexpr std::uint32_t kSecondJump = 1000;
constexpr std::uint32_t kVoice = 1500;
constexpr std::uint32_t kLoopStart = 2400;
constexpr std::uint32_t kLoopStop = 5000;
constexpr std::uint32_t kMusicStart = 5300;

constexpr const char* kJumpKey = "JUMP";
constexpr const char* kLoopKey = "GRENFLY";
constexpr const char* kVoiceFile = "Zche001.wav";
constexpr const char* kMusicTracks[] = { "IntrfMus.wav", "MzMus1.wav", "MzMus2.wav" };

StreamedMusic* music = nullptr;

void Log(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::uint32_t Now()
{
    return Engine::Platform().clock->Milliseconds();
}

void LogStart(const char* what, std::uint32_t at, const Sound* sound, float master)
{
    char line[160];
    std::snprintf(
        line, sizeof line, "play %s at=%u master=%.2f att=%d", what, at, master, sound ? sound->GetAttenuation() : 0);
    Log(line);
}

class SoundScreen : public Menu {
public:
    SoundScreen()
        : Menu(kScreen)
    {
    }

    void Update() override
    {
        SoundMgr& manager = SoundManager();
        const std::uint32_t t = CurrentTime;
        if (Due(kFirstJump) || Due(kSecondJump)) {
            const std::uint32_t at = Now();
            LogStart(kJumpKey, at, manager.PlaySound(kJumpKey, 0, true, true), manager.GetEffectsVolume());
        }
        if (Due(kVoice)) {
            const std::uint32_t at = Now();
            LogStart(kVoiceFile, at, manager.PlayFile(AudioFolder.c_str(), kVoiceFile, Sound::kVoice, true, true),
                manager.GetVoiceVolume());
        }
        if (Due(kLoopStart)) {
            const std::uint32_t at = Now();
            loop_ = manager.PlaySound(kLoopKey, 0, false, true);
            LogStart(kLoopKey, at, loop_, manager.GetEffectsVolume());
        }
        if (Due(kLoopStop) && loop_) {
            loop_->Stop();
            Log("stop " + std::string(kLoopKey) + " at=" + std::to_string(Now()));
        }
        if (Due(kMusicStart) && music) {
            const std::uint32_t at = Now();
            music->PlayTrack(kMusicTracks[1], 0, 0);
            LogStart(kMusicTracks[1], at, music, manager.GetMusicVolume());
        }
        last_ = t;
    }

private:
    // True on the first frame at or after the time.
    bool Due(std::uint32_t time) const { return last_ < time && CurrentTime >= time; }

    std::uint32_t last_ = 0;
    SoundInstance* loop_ = nullptr;
};

class SoundApplication : public Application {
public:
    void Activate() override
    {
        Application::Activate();
        if (HasError())
            return;
        SetFrameRate(kGameFrameRate);
        SoundMgr& manager = SoundManager();
        manager.Activate();
        Log("sound open at=" + std::to_string(Now()) + " error=" + std::to_string(manager.GetError()));
        (new Sound(kJumpKey, AudioFolder.c_str(), "Jump.wav", Sound::kEffect, 100.0f, 0.0f))->Activate();
        (new Sound(kLoopKey, AudioFolder.c_str(), "TGO_Fly.wav", Sound::kEffect | Sound::kLoop, 100.0f, 0.0f))
            ->Activate();
        music = new StreamedMusic(kMusicTracks[0]);
        for (std::size_t i = 1; i < std::size(kMusicTracks); ++i)
            music->AddTrack(kMusicTracks[i], true);
        Log("music tracks=" + std::to_string(music->GetTrackCount()));
        ScreenList().Append(new SoundScreen());
        SwitchToScreen(nullptr, kScreen);
        // The keys step the master volumes as always; the log shows where they went.
        VolumeKeyHook = [](MasterVolume volume, float step) {
            StepMasterVolume(volume, step);
            static const char* const kNames[] = { "effects", "music", "voice" };
            const SoundMgr& manager = SoundManager();
            const float values[] = { manager.GetEffectsVolume(), manager.GetMusicVolume(), manager.GetVoiceVolume() };
            char line[120];
            std::snprintf(line, sizeof line, "volume %s %.2f at=%u music_att=%d", kNames[static_cast<int>(volume)],
                values[static_cast<int>(volume)], Now(), music ? music->GetAttenuation() : 0);
            Log(line);
        };
    }
    void Configure() override
    {
        ReadModulePath();
        ReadRegistry();
        SetDataFolders();
    }
    void Pause() override
    {
        Application::Pause();
        Log("release at=" + std::to_string(Now()));
    }
    void Resume() override
    {
        Application::Resume();
        Log("restore at=" + std::to_string(Now()) + " track=" + std::to_string(music ? music->GetCurrentTrack() : -1));
    }
    bool ConfirmClose() override
    {
        SetApplicationState(kStateQuit);
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return RunTestProgram(
        argc, argv, { kTitle, [] { return new SoundApplication(); } }, [](const std::string&) {}, [] { Log("start"); });
}
