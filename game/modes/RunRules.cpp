/*
 * Works out a run's settings from the values handed in and keeps no state between calls.
 * ChooseCameraShot, SetUpComputerPlayers and ApplyTournamentEntry also change what the caller
 * passes; the other functions only return a result. ApplyTournamentEntry rewrites the goal bits
 * and some of the shot bits, so a goal text or camera shot that should follow the list entry has
 * to be worked out after it.
 */
#include "game/modes/RunRules.h"

#include "game/files/MazeConfig.h"
#include "game/maze/Maze.h"
#include "game/settings/AIConfig.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace game {
namespace {

constexpr std::array<std::uint8_t, 4> kShotBits = { Maze::kShot0, Maze::kShot1, Maze::kShot2, Maze::kShot3 };
// The computer players come from the first four entries of the settings.
constexpr std::size_t kComputerEntries = 4;
constexpr std::uint32_t kMaxComputerPlayers = 7;
constexpr std::uint8_t kLowestSkill = 1;
constexpr std::uint8_t kHighestSkill = 3;
// The play mode bits of the goal word, which a list entry leaves as they are.
constexpr std::uint32_t kPlayModeBits = 0x0FFF;
constexpr std::uint8_t kListShotBits = Maze::kShot0 | Maze::kShot1 | Maze::kShot2;

template <typename... Args> std::string Format(const char* format, Args... args)
{
    std::array<char, 160> text {};
    // snprintf cuts longer results to 159 characters and still ends them with a null.
    std::snprintf(text.data(), text.size(), format, args...);
    return text.data();
}

} // namespace

std::string GoalText(const Maze& maze)
{
    if (maze.rules.goalFlags & Maze::kSeries)
        return std::string(maze.GetDescriptionText());
    if (maze.rules.goalFlags & Maze::kGoalBoth)
        return Format("Claim at least %d%% of the maze before time runs out.", static_cast<int>(maze.rules.share));
    if (maze.rules.goalFlags & Maze::kGoalShare)
        return Format("Claim at least %d%% of the maze.", static_cast<int>(maze.rules.share));
    if (maze.rules.goalFlags & Maze::kGoalTime) {
        // The limit is split as seconds: 150 gives 2 minutes and 30 seconds, 120 names only the
        // minutes and 45 only the seconds.
        const auto minutes = static_cast<int>(maze.rules.timeLimit / 60);
        const auto seconds = static_cast<int>(maze.rules.timeLimit % 60);
        if (minutes == 0)
            return Format("Be the leader after %d second(s).", seconds);
        if (seconds == 0)
            return Format("Be the leader after %d minute(s).", minutes);
        return Format("Be the leader after %d minute(s) and %d second(s).", minutes, seconds);
    }
    if (maze.rules.goalFlags & Maze::kGoalCheese)
        return "Hold onto the cheese longer than your opponent(s).";
    return {};
}

std::uint32_t ChooseCameraShot(std::uint32_t preferred, std::uint8_t& playFlags)
{
    if (preferred < kShotBits.size()) {
        for (std::uint32_t i = 0; i < kShotBits.size(); ++i) {
            // With a preference of 2 and only kShot1 allowed, the tries are 2, 3, 0 and 1, and
            // shot 1 is returned.
            const std::uint32_t shot = (preferred + i) % kShotBits.size();
            if (playFlags & kShotBits[shot])
                return shot;
        }
    }
    playFlags |= Maze::kShot0;
    return 0;
}

void SetUpComputerPlayers(Maze& maze, const AIConfig& config)
{
    // Four start cells leave room for three computer players, and a single one for none.
    const std::uint32_t wanted = maze.players.startCellCount == 0
        ? kMaxComputerPlayers
        : std::min(maze.players.startCellCount - 1, kMaxComputerPlayers);
    std::uint32_t filled = 0;
    std::uint32_t slot = 0;
    // wanted can reach 7, but only four entries are read, so at most four slots are filled here.
    for (std::size_t entry = 0; entry < kComputerEntries && filled < wanted; ++entry) {
        if (config.hero[entry] == AIConfig::kNoOpponent)
            continue;
        // The local player's slot is stepped over: with localSlot 1 the computer players take
        // slots 0, 2 and 3. The range test has to follow this step, which can itself move slot to
        // kMaxSlots.
        if (slot == maze.players.localSlot)
            ++slot;
        if (slot >= Maze::kMaxSlots)
            break;
        PlayerSlot& player = maze.players.slots[slot++];
        player.hero = config.hero[entry] == AIConfig::kKluft ? 1 : 0;
        const std::uint8_t skill = config.skill[entry];
        player.controller = skill >= kLowestSkill && skill <= kHighestSkill ? skill : kLowestSkill;
        ++filled;
    }
    maze.players.playerCount = 1 + filled;
}

void ApplyTournamentEntry(Maze& maze, const MazeConfig& entry)
{
    // Goal flags 0x4002 with an entry of 0x2001 become 0x2002: the low twelve bits stay and the
    // rest come from the entry.
    maze.rules.goalFlags = (maze.rules.goalFlags & kPlayModeBits) | (entry.goalFlags & ~kPlayModeBits);
    maze.rules.share = entry.share;
    maze.SetTimeLimit(entry.timeLimit);
    if (maze.rules.goalFlags & Maze::kLocalMultiplayer)
        return;
    // kShot3 is not among the cleared bits, so it keeps its setting whatever the entry says.
    std::uint8_t flags = maze.rules.playFlags & static_cast<std::uint8_t>(~kListShotBits);
    for (std::size_t shot = 0; shot < 3; ++shot)
        if (entry.shotFlags[shot])
            flags |= kShotBits[shot];
    maze.rules.playFlags = flags;
}

bool RasterisedDisplay(bool eightBit, bool windowed)
{
    return eightBit && !windowed;
}

RunDisplay ChooseRunDisplay(bool lowResolution, bool eightBit, bool windowed, bool hardware)
{
    RunDisplay display;
    if (lowResolution) {
        display.width = 320;
        display.height = 200;
    }
    const bool rasterise = RasterisedDisplay(eightBit, windowed);
    // In full screen the 8-bit flag gives depth 8 and mode 1. In a window the same flag leaves
    // rasterise false, so the depth is 0 and the mode 0 or 2.
    display.depth = windowed ? 0 : rasterise ? 8 : 16;
    if (rasterise)
        display.renderMode = 1;
    else
        display.renderMode = !lowResolution && hardware ? 0 : 2;
    return display;
}

std::uint32_t CountdownNumber(std::uint32_t elapsed, std::uint32_t step)
{
    // With a step of 1000, 999 gives 3, 1000 gives 2, 2999 gives 1 and 3000 gives 0.
    if (elapsed < step)
        return 3;
    if (elapsed < 2 * step)
        return 2;
    if (elapsed < 3 * step)
        return 1;
    return 0;
}

} // namespace game
