// The level simulation: plays a maze of the generated sets headless with the game's own session
// object, world and goal rules, as fast as the machine allows, on a clock that moves 1/17 s a frame.
// Scripted characters wander the maze cell by cell, claiming the tiles they step on and taking the
// cheese. Each second of game time it prints the scores, the leader and the time left; at the end
// the outcome that the goal rules give and the share of each part of the frame (drawing is
// skipped). With several mazes and build-only it builds and tears down each maze twice, for the
// leak check of the sanitizer tree.
//
//   LevelSim maze=<file> [players=N] [minutes=M] [goal=0xNNNN] [share=P] [limit=S] [build-only]
//   LevelSim maze=<file> maze=<file> ... build-only
#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/testing/SceneDisplay.h"
#include "engine/testing/TestProgramMain.h"
#include "game/maze/Maze.h"
#include "game/testing/FakeLevelCast.h"
#include "game/world/CellGrid.h"
#include "game/world/WorldPieces.h"
#include "platform/Platform.h"
#include "platform/random/SeededRandom.h"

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
// A scripted character crosses one cell in this many frames.
constexpr std::uint32_t kFramesPerCell = 4;

struct Options {
    std::vector<std::string> mazes;
    std::uint32_t players = 0; // 0: the maze's own count
    std::uint32_t minutes = 0; // 0: until the goal decides
    std::uint32_t goal = 0; // 0: the maze's own goal
    std::uint32_t share = 0;
    std::uint32_t limit = 0;
    bool buildOnly = false;
} options;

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
        keptClock_ = std::move(platform.clock);
        auto manual = std::make_unique<platform::ManualClock>(keptClock_->Milliseconds());
        clock_ = manual.get();
        platform.clock = std::move(manual);
        maze_.SetPieces(std::make_unique<game::WorldPieces>(maze_));
        maze_.SetCast(&cast_);
        if (options.buildOnly) {
            for (int round = 0; round < 2; ++round)
                for (const std::string& file : options.mazes) {
                    Build(file);
                    Log("built " + file + " round=" + std::to_string(round) + " cells="
                        + std::to_string(maze_.cellCount) + " characters=" + std::to_string(cast_.actors.size()));
                    maze_.Teardown();
                }
        } else if (!options.mazes.empty()) {
            Build(options.mazes.front());
            Play();
            maze_.Teardown();
        }
        CloseSceneDisplay(scene_);
        SetApplicationState(kStateQuit);
    }

private:
    void Build(const std::string& file)
    {
        maze_.SetFileName(file.c_str());
        maze_.Prepare();
        if (options.goal)
            maze_.goalFlags = (maze_.goalFlags & ~game::Maze::kGoalBits) | options.goal;
        if (options.share)
            maze_.share = options.share;
        if (options.limit)
            maze_.timeLimit = options.limit;
        if (options.players) {
            maze_.playerCount = options.players;
            for (std::uint32_t i = 0; i < game::Maze::kMaxSlots; ++i) {
                maze_.slots[i].controller = static_cast<std::uint8_t>(i == 0 ? 0 : 1);
                maze_.slots[i].colour = static_cast<std::uint8_t>(i);
                // The start cells spread over the maze's diagonal and edges.
                maze_.slots[i].column = (i * 5) % maze_.width;
                maze_.slots[i].row = (i * 3) % maze_.height;
            }
        }
        maze_.Activate();
    }

    struct Walker {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        std::uint32_t frames = 0;
    };

    // A step to a neighbouring cell that no wall blocks, chosen by the seeded generator.
    void Walk(game::SlotCharacter& character, Walker& walker, std::uint32_t colour)
    {
        if (++walker.frames < kFramesPerCell)
            return;
        walker.frames = 0;
        const std::uint8_t mask = game::TheCellGrid.GetCellWallMask(walker.column, walker.row, true, true, true);
        struct Step {
            std::uint8_t side;
            int dc;
            int dr;
        };
        static constexpr Step kSteps[] = {
            { game::CellGrid::kPreviousRow, 0, -1 },
            { game::CellGrid::kPreviousColumn, -1, 0 },
            { game::CellGrid::kNextRow, 0, 1 },
            { game::CellGrid::kNextColumn, 1, 0 },
        };
        const Step& step = kSteps[static_cast<std::uint32_t>(random_.Next()) % 4];
        if (mask & step.side)
            return;
        walker.column = static_cast<std::uint32_t>(static_cast<int>(walker.column) + step.dc);
        walker.row = static_cast<std::uint32_t>(static_cast<int>(walker.row) + step.dr);
        character.PlaceAtCell(walker.column, walker.row);
        auto& actor = cast_.Of(character);
        actor.x = 10.0f * static_cast<float>(walker.row) + 4.5f;
        actor.y = 10.0f * static_cast<float>(walker.column) + 4.5f;
        maze_.ColourTile(walker.row * maze_.width + walker.column, colour);
    }

    void Play()
    {
        std::vector<Walker> walkers(game::Maze::kMaxSlots);
        for (std::uint32_t i = 0; i < maze_.playerCount && i < game::Maze::kMaxSlots; ++i)
            if (game::SlotCharacter* character = maze_.slots[i].character)
                walkers[i] = { character->GetColumn(), character->GetRow(), i };
        random_.Seed(12345);
        maze_.ClearScores();
        maze_.StartClock();
        game::MazeRunning = true;
        const std::uint64_t frameLimit = options.minutes ? std::uint64_t { options.minutes } * 60 * kFramesPerSecond
                                                         : std::uint64_t { 60 } * 60 * kFramesPerSecond;
        const std::uint32_t start = clock_->Milliseconds();
        Clock::duration characters {};
        Clock::duration update {};
        Clock::duration goals {};
        std::int32_t outcome = -1;
        std::uint64_t frame = 0;
        const auto began = Clock::now();
        for (; frame < frameLimit; ++frame) {
            const std::uint32_t now = start + GameTimeOfFrame(frame);
            clock_->Advance(now - clock_->Milliseconds());
            CurrentTime = now;
            const auto t0 = Clock::now();
            for (std::uint32_t i = 0; i < maze_.playerCount && i < game::Maze::kMaxSlots; ++i)
                if (game::SlotCharacter* character = maze_.slots[i].character)
                    Walk(*character, walkers[i], maze_.slots[i].colour);
            const auto t1 = Clock::now();
            maze_.Update();
            const auto t2 = Clock::now();
            const std::int32_t decided = maze_.CheckGameOver(true);
            const std::uint32_t left = maze_.UpdateTimeLeft();
            const auto t3 = Clock::now();
            characters += t1 - t0;
            update += t2 - t1;
            goals += t3 - t2;
            if (frame % kFramesPerSecond == 0)
                Report(frame / kFramesPerSecond, left);
            if (!options.minutes && (decided != -1 || left == 0)) {
                outcome = decided;
                break;
            }
        }
        const auto total = Clock::now() - began;
        game::MazeRunning = false;
        maze_.playFlags |= game::Maze::kMazeOver;
        const std::int32_t final = maze_.CheckGameOver(false);
        Log("outcome decided=" + std::to_string(outcome) + " final=" + std::to_string(final) + " frames="
            + std::to_string(frame) + " game-seconds=" + std::to_string(frame / kFramesPerSecond) + " needed="
            + std::to_string(maze_.tilesNeeded) + " goal=" + std::to_string(maze_.goalFlags & game::Maze::kGoalBits)
            + " players=" + std::to_string(maze_.playerCount) + " " + Scores());
        const double all = Seconds(total);
        const double gameSeconds = static_cast<double>(frame) / kFramesPerSecond;
        char line[256];
        std::snprintf(line, sizeof line,
            "timing wall=%.3fs game=%.0fs speed=%.1fx characters=%.1f%% maze-update=%.1f%% goals=%.1f%% "
            "drawing=skipped",
            all, gameSeconds, all > 0 ? gameSeconds / all : 0.0, 100.0 * Seconds(characters) / all,
            100.0 * Seconds(update) / all, 100.0 * Seconds(goals) / all);
        Log(line);
    }

    // The tiles of each slot and, in a cheese maze, the seconds each held the cheese.
    std::string Scores() const
    {
        std::string tiles = "scores=";
        std::string cheese = "cheese=";
        for (std::uint32_t i = 0; i < maze_.playerCount && i < game::Maze::kMaxSlots; ++i) {
            tiles += (i ? "," : "") + std::to_string(maze_.slots[i].score);
            cheese += (i ? "," : "") + std::to_string(maze_.slots[i].cheeseTime);
        }
        return tiles + " " + cheese;
    }

    void Report(std::uint64_t second, std::uint32_t left)
    {
        Log("second " + std::to_string(second) + " left=" + std::to_string(left)
            + " leader=" + std::to_string(maze_.leaderSlot) + " " + Scores());
    }

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<platform::Clock> keptClock_;
    platform::ManualClock* clock_ = nullptr;
    game::Maze maze_;
    game::test::FakeLevelCast cast_;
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

std::uint32_t Number(const std::string& text)
{
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 0));
}

} // namespace

int main(int argc, char** argv)
{
    return RunTestProgram(
        argc, argv, { kTitle, [] { return new SimApplication(); } },
        [](const std::string& argument) {
            const auto value = [&argument](std::string_view word) { return argument.substr(word.size()); };
            if (argument.starts_with("maze="))
                options.mazes.push_back(value("maze="));
            else if (argument.starts_with("players="))
                options.players = Number(value("players="));
            else if (argument.starts_with("minutes="))
                options.minutes = Number(value("minutes="));
            else if (argument.starts_with("goal="))
                options.goal = Number(value("goal="));
            else if (argument.starts_with("share="))
                options.share = Number(value("share="));
            else if (argument.starts_with("limit="))
                options.limit = Number(value("limit="));
            else if (argument == "build-only")
                options.buildOnly = true;
        },
        [] { Log("start"); });
}
