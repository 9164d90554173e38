// The level simulation: plays a maze of the generated sets headless with the game's own session
// object, world, goal rules and cast, as fast as the machine allows, on a clock that moves 1/17 s a
// frame. The characters are the game's heroes, steered like computer players: scripted wanderers
// press their buttons on an input of their own and answer the steering query, running, jumping
// for power-ups, using them, claiming the tiles they cross and taking the cheese. Each second of
// game time it prints the scores, the leader and the time left; at the end the outcome that the
// goal rules give and the share of each part of the frame (drawing is skipped). With several
// mazes and build-only it builds and tears down each maze twice, for the leak check of the
// sanitizer tree. The switches are in LevelSimOptions.cpp; other files of the simulation
// (LevelSim*.cpp) add their own.
//
//   LevelSim maze=<file> [players=N] [minutes=M] [goal=0xNNNN] [share=P] [limit=S] [build-only]
//   LevelSim maze=<file> ai=<level>,<level>,... [seed=N] ...   (computer players, LevelSimComputers.cpp)
//   LevelSim maze=<file> maze=<file> ... build-only
#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/sound/SoundMgr.h"
#include "engine/testing/SceneDisplay.h"
#include "engine/testing/TestProgramMain.h"
#include "game/actors/GameCamera.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/modes/LevelActors.h"
#include "game/modes/Wanderer.h"
#include "game/tests/app/LevelSimOptions.h"
#include "game/world/WorldPieces.h"
#include "platform/Platform.h"
#include "platform/random/SeededRandom.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Zorby and the Kluft Demo";
constexpr const char* kScreenName = "LEVEL_SIM";
constexpr std::uint32_t kFramesPerSecond = 17;
constexpr std::uint32_t kWandererSeed = 12345;

game::sim::Options& options = game::sim::TheOptions();

void Log(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The frame clock of the simulation: game time in ms after n frames at 17 frames a second.
std::uint32_t GameTimeOfFrame(std::uint64_t frame)
{
    return static_cast<std::uint32_t>(frame * 1000 / kFramesPerSecond);
}

// The real cast, with the time its characters' frames take measured apart from the rest of the
// session's update.
class TimedActors : public game::LevelActors {
public:
    using LevelActors::LevelActors;

    void UpdateCharacter(game::SlotCharacter& character, std::uint32_t frameTime) override
    {
        const auto began = Clock::now();
        LevelActors::UpdateCharacter(character, frameTime);
        spent += Clock::now() - began;
    }

    Clock::duration spent {};
};

class SimScreen : public Menu {
public:
    SimScreen()
        : Menu(kScreenName)
    {
    }

    void Activate() override
    {
        scene_ = OpenSceneDisplay(false);
        // The game clock becomes a manual one that moves with the simulated frames. The platform's
        // first clock stays alive for the devices made with it.
        platform::Platform& platform = Engine::Platform();
        if (options.realTime) {
            clock_ = platform.clock.get();
        } else {
            keptClock_ = std::move(platform.clock);
            auto manual = std::make_unique<platform::ManualClock>(keptClock_->Milliseconds());
            manual_ = manual.get();
            clock_ = manual_;
            platform.clock = std::move(manual);
        }
        random_.Seed(kWandererSeed);
        auto makeComputer = options.makeComputer;
        if (!makeComputer)
            makeComputer = [this] { return game::MakeWanderingPlayer(static_cast<std::uint32_t>(random_.Next())); };
        cast_ = std::make_unique<TimedActors>(maze_, camera_, std::move(makeComputer));
        maze_.SetPieces(std::make_unique<game::WorldPieces>(maze_));
        maze_.SetCast(cast_.get());
        if (options.buildOnly) {
            for (int round = 0; round < 2; ++round)
                for (const std::string& file : options.mazes) {
                    Build(file);
                    Log("built " + file + " round=" + std::to_string(round)
                        + " cells=" + std::to_string(maze_.rules.cellCount)
                        + " characters=" + std::to_string(cast_->CharacterCount()));
                    maze_.Teardown();
                }
        } else if (!options.mazes.empty()) {
            Build(options.mazes.front());
            Play();
            maze_.Teardown();
        }
        maze_.SetCast(nullptr);
        cast_.reset();
        CloseSceneDisplay(scene_);
        SetApplicationState(kStateQuit);
    }

private:
    void Build(const std::string& file)
    {
        maze_.SetFileName(file.c_str());
        maze_.Prepare();
        if (options.goal)
            maze_.rules.goalFlags = (maze_.rules.goalFlags & ~game::Maze::kGoalBits) | options.goal;
        if (options.share)
            maze_.rules.share = options.share;
        if (options.limit)
            maze_.rules.timeLimit = options.limit;
        for (const auto& step : options.beforeBuild)
            step(maze_);
        maze_.Activate();
        for (const auto& step : options.afterBuild)
            step(maze_);
    }

    // One frame of the game's loop on the simulated clock: the frame clock, the devices and the
    // sound manager, as the application moves them before a screen's update.
    void AdvanceFrame(std::uint32_t now)
    {
        if (manual_)
            manual_->Advance(now - manual_->Milliseconds());
        else
            while (static_cast<std::int32_t>(now - clock_->Milliseconds()) > 0)
                clock_->Sleep(1);
        FrameTime = now - LastFrameStart;
        CurrentTime = now;
        ModeTime = now - ScreenStart;
        FrameFactor = ComputeFrameFactor(FrameTime, FrameRate);
        LastFrameStart = now;
        DeviceList().UpdateAll();
        SoundManager().Update();
    }

    void Play()
    {
        for (const auto& step : options.beforePlay)
            step(maze_);
        maze_.ClearScores();
        maze_.StartClock();
        maze_.SetVoiceForLocalPlayers();
        game::GameSession().clock.SetRunning(true);
        const std::uint64_t frameLimit = options.minutes ? std::uint64_t { options.minutes } * 60 * kFramesPerSecond
                                                         : std::uint64_t { 60 } * 60 * kFramesPerSecond;
        const std::uint32_t start = clock_->Milliseconds();
        LastFrameStart = start;
        Clock::duration loop {};
        Clock::duration update {};
        Clock::duration goals {};
        std::int32_t outcome = -1;
        std::uint64_t frame = 0;
        const auto began = Clock::now();
        for (; frame < frameLimit; ++frame) {
            const auto t0 = Clock::now();
            AdvanceFrame(start + GameTimeOfFrame(frame + 1));
            if (!std::ranges::all_of(options.eachFrame, [this](const auto& step) { return step(maze_); }))
                continue;
            const auto t1 = Clock::now();
            maze_.Update();
            const auto t2 = Clock::now();
            const std::int32_t decided = maze_.CheckGameOver(true);
            const std::uint32_t left = maze_.UpdateTimeLeft();
            const auto t3 = Clock::now();
            loop += t1 - t0;
            update += t2 - t1;
            goals += t3 - t2;
            for (const auto& watch : options.afterFrame)
                watch(maze_, clock_->Milliseconds());
            if (frame % kFramesPerSecond == 0)
                Report(frame / kFramesPerSecond, left);
            if (!options.minutes && (decided != -1 || left == 0)) {
                outcome = decided;
                break;
            }
        }
        const auto total = Clock::now() - began;
        for (const auto& step : options.afterPlay)
            step(maze_);
        game::GameSession().clock.SetRunning(false);
        maze_.rules.playFlags |= game::Maze::kMazeOver;
        const std::int32_t final = maze_.CheckGameOver(false);
        Log("outcome decided=" + std::to_string(outcome) + " final=" + std::to_string(final)
            + " frames=" + std::to_string(frame) + " game-seconds=" + std::to_string(frame / kFramesPerSecond)
            + " needed=" + std::to_string(maze_.rules.tilesNeeded)
            + " goal=" + std::to_string(maze_.rules.goalFlags & game::Maze::kGoalBits)
            + " players=" + std::to_string(maze_.players.playerCount) + " " + Scores());
        for (const auto& lines : options.report)
            Log(lines(maze_));
        const double all = Seconds(total);
        const double gameSeconds = static_cast<double>(frame) / kFramesPerSecond;
        const Clock::duration characters = cast_->spent;
        char line[256];
        std::snprintf(line, sizeof line,
            "timing wall=%.3fs game=%.0fs speed=%.1fx characters=%.1f%% maze-update=%.1f%% goals=%.1f%% "
            "frame-loop=%.1f%% drawing=skipped",
            all, gameSeconds, all > 0 ? gameSeconds / all : 0.0, 100.0 * Seconds(characters) / all,
            100.0 * Seconds(update - characters) / all, 100.0 * Seconds(goals) / all, 100.0 * Seconds(loop) / all);
        Log(line);
    }

    // The tiles of each slot and, in a cheese maze, the seconds each held the cheese.
    std::string Scores() const
    {
        std::string tiles = "scores=";
        std::string cheese = "cheese=";
        for (std::uint32_t i = 0; i < maze_.players.playerCount && i < game::Maze::kMaxSlots; ++i) {
            tiles += (i ? "," : "") + std::to_string(maze_.players.slots[i].score);
            cheese += (i ? "," : "") + std::to_string(maze_.players.slots[i].cheeseTime);
        }
        return tiles + " " + cheese;
    }

    void Report(std::uint64_t second, std::uint32_t left)
    {
        Log("second " + std::to_string(second) + " left=" + std::to_string(left)
            + " leader=" + std::to_string(maze_.players.leaderSlot) + " " + Scores());
    }

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<platform::Clock> keptClock_;
    platform::Clock* clock_ = nullptr;
    platform::ManualClock* manual_ = nullptr;
    // The characters find the session as the game session.
    game::Maze& maze_ = game::GameSession();
    game::GameCamera camera_;
    std::unique_ptr<TimedActors> cast_;
    platform::SeededRandom random_;
};

class SimApplication : public Application {
public:
    void Activate() override
    {
        Application::Activate();
        if (HasError())
            return;
        SetFrameRate(static_cast<float>(kFramesPerSecond));
        ScreenList().Append(new SimScreen());
        SwitchToScreen(nullptr, kScreenName);
    }
    void Configure() override
    {
        ReadModulePath();
        ReadRegistry();
        SetDataFolders();
    }
};

} // namespace

int main(int argc, char** argv)
{
    return RunTestProgram(
        argc, argv, { kTitle, [] { return new SimApplication(); } },
        [](const std::string& argument) { game::sim::ApplySwitch(argument); }, [] { Log("start"); });
}
