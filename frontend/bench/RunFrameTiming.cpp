// Times frames of the real maze run: the game program as it starts from a quick-start game file
// (in the working folder, as the game reads it), its main loop running frame after frame without
// the frame limiter once the maze runs. After a few frames to settle, each whole frame of the main
// loop (the devices, the sound, the run mode's update with the camera, the characters, the 3D
// world, the head-up display and the flip, which in the SDL window presents the picture there) is
// timed, in wall time and in the processor time of the program (every thread), and milliseconds
// per frame are printed with the render mode and the screen's size; then the program ends as the
// game does. The display switches are the game's (/M the rasteriser, mode 1; /S emulation, mode 2;
// none: mode 0). run_cpu_share.py beside it prepares the folder and runs it in each mode, headless
// and in the SDL window.
//
//   run_frame_timing [/M | /S] [frames=N]
#include "engine/app/ApplicationState.h"
#include "engine/app/WinMain.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Menu.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/Screen.h"
#include "frontend/app/GameApp.h"
#include "game/maze/GameSession.h"
#include "game/modes/RunMode.h"
#include "platform/Backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSettleFrames = 30;
constexpr std::string_view kFramesWord = "frames=";

int TimedFrames = 300;

// The processor time the program has used, every thread, in milliseconds.
double ProcessorMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The maze is being played: counted down, not paused, not ending.
bool Playing()
{
    const auto* run = dynamic_cast<const game::RunMode*>(engine::CurrentScreen);
    return run && run->Started() && !run->Ending() && engine::ApplicationState == engine::kStateRunning;
}

class TimedGameApp : public frontend::GameApp {
public:
    void Run() override
    {
        if (HasError())
            return;
        std::vector<double> times;
        std::vector<double> processorTimes;
        int settled = 0;
        while (static_cast<int>(times.size()) < TimedFrames) {
            const bool playing = Playing();
            // The run's frames follow one another at once; the menus before it keep their pace.
            engine::FrameLimiter = !playing;
            const auto start = std::chrono::steady_clock::now();
            const double processorStart = ProcessorMs();
            if (!Step())
                return;
            const double processor = ProcessorMs() - processorStart;
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            if (playing && Playing() && ++settled > kSettleFrames) {
                times.push_back(took.count());
                processorTimes.push_back(processor);
            } else if (!playing) {
                engine::Engine::Platform().clock->Idle(1);
            }
        }
        Report(times, processorTimes);
    }

private:
    // "<median> ms a frame (median of <n>), <mean> mean, <slowest> slowest" of one kind of time.
    static std::string Summary(std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
        char text[128];
        std::snprintf(text, sizeof text, "%.2f ms a frame (median of %zu), %.2f mean, %.2f slowest",
            times[times.size() / 2], times.size(), mean, times.back());
        return text;
    }

    static void Report(const std::vector<double>& times, const std::vector<double>& processorTimes)
    {
        const engine::Screen& screen = engine::TheScreen();
        const game::Maze& maze = game::GameSession();
        std::printf("render mode %u, %u x %u, maze %u x %u, %u players: %s; processor time %s\n",
            engine::TheDisplayOptions.renderMode, screen.width, screen.height, maze.rules.width, maze.rules.height,
            maze.players.playerCount, Summary(times).c_str(), Summary(processorTimes).c_str());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    auto platform = platform::CreatePlatform(platform::Environment::FromProcess());
    if (!platform) {
        std::fprintf(stderr, "run_frame_timing: the platform could not start\n");
        return 2;
    }
    engine::Engine::Attach(*platform);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kFramesWord))
            TimedFrames = std::max(1, std::stoi(std::string(argument.substr(kFramesWord.size()))));
        else
            commandLine += std::string(commandLine.empty() ? "" : " ") + argv[i];
    }
    return engine::WinMain(*platform, commandLine, { frontend::GameApp::kTitle, [] { return new TimedGameApp(); } });
}
