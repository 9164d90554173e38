// The level simulation's computer players. `ai=L,L,...` fills the slots from the first with
// computer players of those levels (5 a decoy) and `seed=N` seeds their generators. While the maze
// runs, each one is watched: how long it stood still with no reason the game gives (frozen,
// camera-cursed, every way blocked, busy with an action), and how often it pushed, broke or built
// a wall, jumped, took a power-up and used one. The end of the run reports them in one line:
//
//   computers levels=1,2,3 standstill=ms,... allowed=ms,... from=ms,... pushes=... breaks=... builds=...
//       jumps=... pickups=... uses=...
//
// where `allowed` is the stuck time plus the player's re-plan interval and `from` when, in ms of
// play, the longest standstill began.
#include "game/actors/ComputerPlayer.h"
#include "game/maze/Maze.h"
#include "game/tests/app/LevelSimOptions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace game::sim {
namespace {

using State = Character::State;

enum Action { kPushes, kBreaks, kBuilds, kJumps, kPickUps, kUses };
constexpr const char* kActionNames[] = { "pushes", "breaks", "builds", "jumps", "pickups", "uses" };

// The action a state starts, or -1.
int ActionOf(State state)
{
    switch (state) {
    case State::Push:
        return kPushes;
    case State::Break:
        return kBreaks;
    case State::Build:
        return kBuilds;
    case State::Jump:
    case State::Leap:
        return kJumps;
    case State::Oil:
    case State::Glue:
    case State::Spool:
    case State::TileBomb:
    case State::Grenade:
    case State::Zap:
        return kUses;
    default:
        return -1;
    }
}

// The box around another character in which a character's step is cancelled, widened by one step
// at full speed: the step may be slid sideways before it meets the box.
constexpr float kBumpBox = 6.0f;
constexpr float kFullStep = 5.4f / 4.0f;

// Whether another character of the slots holds the character where it stands: the step it takes
// would end inside the other's bump box, so it is cancelled.
bool HeldByAnother(const Maze& maze, const ComputerPlayer& computer)
{
    bool held = false;
    maze.ForEachCharacter([&](std::uint32_t, SlotCharacter& slotCharacter) {
        const auto* other = dynamic_cast<const Character*>(&slotCharacter);
        held = held
            || (other != nullptr && other != &computer
                && std::fabs(other->position[0] - computer.position[0]) <= kBumpBox + kFullStep
                && std::fabs(other->position[1] - computer.position[1]) <= kBumpBox + kFullStep);
    });
    return held;
}

// A reason the game gives for standing still: frozen, turning on the spot under the camera curse,
// every way blocked (by walls, the edge, or another character close by), or an action's snippet
// (a push, a fall, a jump, an item) playing.
bool StandsStillForAReason(const Maze& maze, const ComputerPlayer& computer)
{
    const bool steering = computer.action.state == State::Idle || computer.action.state == State::Move
        || computer.action.state == State::Transition;
    return (computer.kindFlags & (Character::kFrozen | Character::kCameraCursed)) != 0 || computer.noWay != 0
        || !steering || HeldByAnother(maze, computer);
}

struct Watched {
    bool seen = false;
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t stillSince = 0;
    std::uint32_t longestStill = 0;
    std::uint32_t longestFrom = 0; // ms of play when it began
    std::uint32_t allowed = 0;
    std::uint32_t level = 0;
    int lastState = -1;
    std::size_t powerUps = 0;
    std::array<std::uint32_t, std::size(kActionNames)> actions {};
};

struct Computers {
    std::vector<std::uint8_t> levels;
    std::uint32_t seed = 1;
    std::uint32_t start = 0; // the game time of the first frame watched
    bool started = false;
    std::array<Watched, Maze::kMaxSlots> watched {};
};

Computers& TheComputers()
{
    static Computers computers;
    return computers;
}

void SetUpSlots(Maze& maze)
{
    const std::vector<std::uint8_t>& levels = TheComputers().levels;
    if (levels.empty())
        return;
    const std::size_t count = std::min(levels.size(), Maze::kMaxSlots);
    maze.players.playerCount = static_cast<std::uint32_t>(count);
    // Nobody plays at this machine: the local slot is one past the players, whom the level-3
    // hunter never finds ahead.
    maze.players.localSlot = static_cast<std::uint32_t>(std::min(count, Maze::kMaxSlots - 1));
    for (std::size_t i = 0; i < count; ++i) {
        PlayerSlot& slot = maze.players.slots[i];
        slot.controller = levels[i];
        slot.colour = static_cast<std::uint8_t>(i);
        if (i < maze.players.startCellCount)
            continue;
        // A slot past the maze's start cells starts on the cell farthest from those taken.
        std::int64_t farthest = -1;
        for (std::uint32_t row = 0; row < maze.rules.height; ++row) {
            for (std::uint32_t column = 0; column < maze.rules.width; ++column) {
                std::int64_t nearest = INT64_MAX;
                for (std::size_t taken = 0; taken < i; ++taken)
                    nearest = std::min<std::int64_t>(nearest,
                        std::abs(static_cast<std::int64_t>(maze.players.slots[taken].row) - row)
                            + std::abs(static_cast<std::int64_t>(maze.players.slots[taken].column) - column));
                if (nearest > farthest) {
                    farthest = nearest;
                    slot.row = row;
                    slot.column = column;
                }
            }
        }
    }
}

void Seed(Maze& maze)
{
    maze.ForEachCharacter([](std::uint32_t slot, SlotCharacter& character) {
        if (auto* computer = dynamic_cast<ComputerPlayer*>(&character))
            computer->SeedRandom(TheComputers().seed * Maze::kMaxSlots + slot);
    });
}

void Watch(const Maze& maze, std::uint32_t now)
{
    if (!TheComputers().started) {
        TheComputers().started = true;
        TheComputers().start = now;
    }
    maze.ForEachCharacter([&maze, now](std::uint32_t slot, SlotCharacter& character) {
        const auto* computer = dynamic_cast<const ComputerPlayer*>(&character);
        if (computer == nullptr)
            return;
        Watched& w = TheComputers().watched[slot];
        w.level = computer->controller;
        w.allowed = ComputerPlayer::kStuckMs + computer->replanInterval;
        const bool moved = !w.seen || computer->position[0] != w.x || computer->position[1] != w.y;
        if (moved || StandsStillForAReason(maze, *computer))
            w.stillSince = now;
        if (now - w.stillSince > w.longestStill) {
            w.longestStill = now - w.stillSince;
            w.longestFrom = w.stillSince - TheComputers().start;
        }
        w.seen = true;
        w.x = computer->position[0];
        w.y = computer->position[1];
        const int state = static_cast<int>(computer->action.state);
        if (state != w.lastState) {
            const int action = ActionOf(computer->action.state);
            if (action >= 0)
                ++w.actions[static_cast<std::size_t>(action)];
            w.lastState = state;
        }
        if (computer->powerUps.held.size() > w.powerUps)
            ++w.actions[kPickUps];
        w.powerUps = computer->powerUps.held.size();
    });
}

std::string Report(const Maze&)
{
    std::vector<const Watched*> seen;
    for (const Watched& w : TheComputers().watched)
        if (w.seen)
            seen.push_back(&w);
    const auto join = [&seen](auto value) {
        std::string text;
        for (std::size_t i = 0; i < seen.size(); ++i)
            text += (i ? "," : "") + std::to_string(value(*seen[i]));
        return text;
    };
    std::string line = "computers levels=" + join([](const Watched& w) { return w.level; })
        + " standstill=" + join([](const Watched& w) { return w.longestStill; })
        + " allowed=" + join([](const Watched& w) { return w.allowed; })
        + " from=" + join([](const Watched& w) { return w.longestFrom; });
    for (std::size_t a = 0; a < std::size(kActionNames); ++a)
        line += std::string(" ") + kActionNames[a] + "=" + join([a](const Watched& w) { return w.actions[a]; });
    return line;
}

void TakeLevels(std::string_view list)
{
    std::stringstream levels { std::string(list) };
    for (std::string level; std::getline(levels, level, ',');)
        TheComputers().levels.push_back(static_cast<std::uint8_t>(Number(level)));
    Options& options = TheOptions();
    options.makeComputer = [] { return std::make_unique<ComputerPlayer>(); };
    options.beforeBuild.emplace_back(SetUpSlots);
    options.afterBuild.emplace_back(Seed);
    options.afterFrame.emplace_back(Watch);
    options.report.emplace_back(Report);
}

[[maybe_unused]] const bool kComputerSwitchesAdded = AddSwitches({
    { "ai=", TakeLevels },
    { "seed=", [](std::string_view value) { TheComputers().seed = Number(value); } },
});

} // namespace
} // namespace game::sim
