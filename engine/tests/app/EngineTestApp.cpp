// A program built on the engine's application shell alone, for the end-to-end tests: it reads
// the installation from the registry, runs two screens through the main loop and logs on standard
// output what the shell does (folders, screen switches, frame clock, states, volume keys).
#include "engine/app/Application.h"
#include "engine/app/ApplicationGlobals.h"
#include "engine/app/Menu.h"
#include "engine/app/VolumeKeys.h"
#include "engine/app/WinMain.h"
#include "engine/core/Engine.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/OutOfMemory.h"
#include "engine/core/ProgramGlobals.h"
#include "platform/Backend.h"

#include <cstdio>
#include <string>

namespace {

using namespace engine;

constexpr const char* kTitle = "Zorby and the Kluft Demo";
constexpr const char* kFirstScreen = "MENU_FIRST";
constexpr const char* kSecondScreen = "MODE_SECOND";
constexpr float kGameFrameRate = 17.0f;
// The first screen hands over to the second after this many of its frames.
constexpr int kFramesOnFirst = 3;
// Each screen logs its first frames only, so that the log does not depend on the run's length.
constexpr int kLoggedFrames = 2;

// Screen updates so far, to show that a paused application runs none.
int totalUpdates = 0;

void Log(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class TestScreen : public Menu {
public:
    TestScreen(const char* name, const char* next)
        : Menu(name)
        , next_(next)
    {
    }

    void Activate() override
    {
        frames_ = 0;
        Log("activate " + std::string(GetName()));
    }
    void Deactivate() override
    {
        Menu::Deactivate();
        Log("deactivate " + std::string(GetName()));
    }
    void Update() override
    {
        ++frames_;
        ++totalUpdates;
        if (frames_ <= kLoggedFrames) {
            char line[160];
            std::snprintf(line, sizeof line, "update %s frame=%d factor=%.2f modetime=%u frametime=%u",
                std::string(GetName()).c_str(), frames_, FrameFactor, ModeTime, FrameTime);
            Log(line);
        }
        if (next_ && frames_ == kFramesOnFirst) {
            Log("switch " + std::string(GetName()) + " -> " + next_);
            SwitchToScreen(this, next_);
        }
    }

private:
    const char* next_;
    int frames_ = 0;
};

class TestApplication : public Application {
public:
    void Activate() override
    {
        Application::Activate();
        if (HasError())
            return;
        SetFrameRate(kGameFrameRate);
        Log("install type " + std::to_string(InstallType));
        Log("folders art=" + ArtFolder + " data=" + DataFolder + " audio=" + AudioFolder + " movies=" + MoviesFolder
            + " dataraw=" + DataRawFolder + " saves=" + SavesFolder);
        ScreenList().Append(new TestScreen(kFirstScreen, kSecondScreen));
        ScreenList().Append(new TestScreen(kSecondScreen, nullptr));
        SwitchToScreen(nullptr, kFirstScreen);
        VolumeKeyHook = [](MasterVolume volume, float step) {
            static const char* const kNames[] = { "effects", "music", "voice" };
            Log(std::string("volume ") + kNames[static_cast<int>(volume)] + (step > 0 ? " up" : " down"));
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
        Log("state " + std::to_string(ApplicationState) + " updates=" + std::to_string(totalUpdates));
    }
    void Resume() override
    {
        Application::Resume();
        Log("state " + std::to_string(ApplicationState) + " updates=" + std::to_string(totalUpdates));
    }
    // Closing asks the game to quit, as the game's own confirmation does.
    bool ConfirmClose() override
    {
        SetApplicationState(kStateQuit);
        Log("state " + std::to_string(ApplicationState));
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    auto platform = platform::CreatePlatform(platform::Environment::FromProcess());
    if (!platform) {
        std::fprintf(stderr, "EngineTestApp: PLATFORM_BACKEND names no backend that can start\n");
        return 2;
    }
    Engine::Attach(*platform);
    InstallOutOfMemoryHandler();
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(i > 1 ? " " : "") + argv[i];
    Log("start");
    return WinMain(*platform, commandLine, { kTitle, [] { return new TestApplication(); } });
}
