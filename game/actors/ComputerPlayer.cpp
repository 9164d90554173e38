#include "game/actors/ComputerPlayer.h"

#include "engine/input/InputAI.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/object3d/GameClock.h"
#include "game/world/CellGrid.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cstring>

namespace game {
namespace {

constexpr ComputerPlayer::LevelTraits kLevelTraits[] = {
    { 1, 15000, 3 }, // level 1: jumps when the roll of ten is 7 or more
    { 2, 10000, 5 }, { 3, 5000, 10 }, { 4, 5000, 0 }, { 1, 5000, 0 }, // the decoy
};

// The player that hunts the local player's colour: the third slot, at level 3.
constexpr std::uint8_t kHunterOrder = 2;
constexpr std::uint8_t kHunterLevel = 3;

template <std::size_t N> void CopySnippet(std::array<char, N>& to, const char* from)
{
    to.fill('\0');
    std::strncpy(to.data(), from, N - 1);
}

} // namespace

ComputerPlayer::LevelTraits ComputerPlayer::TraitsOf(std::uint8_t level)
{
    const std::uint8_t row = std::clamp<std::uint8_t>(level == 0 ? 1 : level, 1, kDecoyLevel);
    return kLevelTraits[row - 1];
}

double ComputerPlayer::HuntFactorOf(std::uint8_t level)
{
    // Only the level-3 hunter asks. It goes after the local player once that player holds a fifth
    // of the tiles that win the maze: late enough that the human has shown a lead, early enough to
    // make a difference. (At the full winning count the maze would already be over.) The lower
    // levels would wait longer.
    switch (level) {
    case 3:
        return 0.2;
    case 2:
        return 0.8;
    default:
        return 1.0;
    }
}

ComputerPlayer::ComputerPlayer()
    : search_(TheCellGrid)
    , aiInput_(std::make_unique<engine::InputAI>())
{
    controller = 1;
    input = aiInput_.get();
    InitAI();
}

ComputerPlayer::~ComputerPlayer()
{
    input = nullptr;
}

bool ComputerPlayer::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Player::IsKindOf(id);
}

engine::ClassId ComputerPlayer::GetClassId() const
{
    return kClassId;
}

void ComputerPlayer::InitAI()
{
    const std::uint32_t now = GameClockNow();
    thinkPhase = 0;
    lookAhead = 1;
    planState = kWandering;
    chosenDirection = 0;
    lastCell = 0;
    lastSnippet.fill('\0');
    lastThinkTime = planTime = onPathTime = goalTime = 0;
    replanInterval = kDefaultReplanMs;
    search_.targetKind = PathSearch::kNotOwnColour;
    search_.straightLimit = PathSearch::kDefaultStraightLimit;
    search_.straightRun = 0;
    edgeCell = -1;
    stuckTime = now;
    stuckPosition = { position[0], position[1] };
    busy = 0;
    scores.fill(0);
    hints.fill(0);
    goalX = goalY = 0;
    replanRequest = 0;
    occupancyCache = 0;
    chasing = 0;
    noWay = 0;
    enteringCell_ = -1;
    search_.ClearSearch();
}

void ComputerPlayer::Restart()
{
    Player::Restart();
    // A pooled computer player may come from a maze of another size: its planner starts afresh.
    InitAI();
    const std::uint32_t now = GameClockNow();
    // Players restarted in the same frame still choose differently.
    random_.Seed(now + order);
    // Nothing pressed in the last level is left over.
    aiInput_ = std::make_unique<engine::InputAI>();
    input = aiInput_.get();
    CopySnippet(lastSnippet, action.snippet.data());
    if (controller == 0)
        controller = 1;
    const LevelTraits traits = TraitsOf(controller);
    lookAhead = traits.lookAhead;
    replanInterval = traits.replanMs;
    if (InCheeseMaze()) {
        planState = kFollowing;
        search_.targetKind = PathSearch::kTargetCell;
    } else if (order == kHunterOrder && controller == kHunterLevel) {
        const Maze& maze = GameSession();
        search_.targetKind = maze.players.Local().colour;
    }
}

bool ComputerPlayer::InCheeseMaze() const
{
    return DecodeGoal(GameSession().rules.goalFlags).cheese;
}

std::uint32_t ComputerPlayer::NextRandom()
{
    return static_cast<std::uint32_t>(random_.Next());
}

std::int32_t ComputerPlayer::RandomBetween(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(NextRandom() % static_cast<std::uint32_t>(b - a + 1)) + a;
}

void ComputerPlayer::ClearSearch()
{
    search_.ClearSearch();
    goalTime = GameClockNow();
}

bool ComputerPlayer::IsGoalCell(std::int32_t y, std::int32_t x) const
{
    return search_.IsGoalCell(y, x);
}

bool ComputerPlayer::ShouldHuntLocal() const
{
    const Maze& maze = GameSession();
    if ((maze.rules.goalFlags & (Maze::kGoalShare | Maze::kGoalBoth)) == 0)
        return false;
    const PlayerSlot& local = maze.players.Local();
    return static_cast<double>(local.score) > static_cast<double>(maze.rules.tilesNeeded) * HuntFactorOf(controller);
}

void ComputerPlayer::Update()
{
    // The buttons pressed at the last think become current, as the device list's tick would make
    // them before the screen runs the characters.
    aiInput_->Update();
    Player::Update();
}

void ComputerPlayer::Press(std::uint32_t button, std::uint32_t holdMs)
{
    aiInput_->SetButton(button, 1, holdMs);
}

void ComputerPlayer::FaceAndStand(std::int32_t d)
{
    SetHeading(static_cast<std::uint8_t>(WrapDirection(d) * 32));
    if (action.state != State::Idle)
        SetAnimation("IDLE", State::Idle, false);
}

bool ComputerPlayer::Think(std::uint8_t& heading)
{
    const std::uint32_t now = GameClockNow();
    search_.ownColour = colour;
    search_.currentDirection = motion.direction;
    if (kindFlags & kCameraCursed) {
        // The cursed player turns on the spot by none or one eighth at each think; it answers no
        // heading, so the running and standing states keep it standing.
        chosenDirection = static_cast<std::uint32_t>(
            WrapDirection(static_cast<std::int32_t>(motion.direction + (NextRandom() + 1) % 2)));
        heading = static_cast<std::uint8_t>(chosenDirection * 32);
        motion.speed = 0.0f;
        FaceAndStand(static_cast<std::int32_t>(chosenDirection));
        return false;
    }

    bool wanted = true;
    enteringCell_ = EnteringCell();
    const bool urgent = action.state == State::Idle || enteringCell_ != -1 || now - lastThinkTime > kThinkMs;
    if (thinkPhase == 0) {
        thinkPhase = 1;
        heading = static_cast<std::uint8_t>(chosenDirection * 32);
        return true;
    }
    if (replanRequest || cellIndex != lastCell || urgent) {
        lastThinkTime = now;
        replanRequest = 0;
        if (cellIndex != lastCell) {
            edgeCell = -1;
            occupancyCache = 0;
            const bool onGoal = cellX == goalX && cellY == goalY;
            bool goalReached = false;
            if (InCheeseMaze() || IsDecoy()) {
                if (planState == kFollowing && onGoal)
                    goalTime = now;
            } else if (planState == kFollowing && onGoal) {
                goalReached = true;
            } else if (IsGoalCell(static_cast<std::int32_t>(cellY), static_cast<std::int32_t>(cellX))) {
                if (planState == kFollowing)
                    goalReached = true;
                else
                    planTime = now;
            } else if (planState == kWandering && now - planTime > replanInterval) {
                ClearSearch();
                if (search_.SearchPath(static_cast<std::int32_t>(cellX), static_cast<std::int32_t>(cellY),
                        PathSearch::kNoArrival, -1, -1, -1)) {
                    goalX = static_cast<std::uint32_t>(search_.GoalX());
                    goalY = static_cast<std::uint32_t>(search_.GoalY());
                    planState = kFollowing;
                    planTime = now;
                    heading = static_cast<std::uint8_t>(chosenDirection * 32);
                    return true;
                }
            }
            // The cheese chase keeps its target cell: the hunt is for tiles.
            if (order == kHunterOrder && controller == kHunterLevel && !InCheeseMaze()) {
                const bool hunt = ShouldHuntLocal();
                const Maze& maze = GameSession();
                if (hunt && search_.targetKind == PathSearch::kNotOwnColour)
                    search_.targetKind = maze.players.Local().colour;
                else if (!hunt && search_.targetKind != PathSearch::kNotOwnColour)
                    search_.targetKind = PathSearch::kNotOwnColour;
            }
            if (goalReached) {
                planState = kWandering;
                planTime = now;
                ClearSearch();
            }
        }

        busy = !platform::EqualsIgnoreCase(lastSnippet.data(), "RUN")
            && !platform::EqualsIgnoreCase(lastSnippet.data(), "IDLE");
        const std::int32_t d = ChooseDirection(now);
        noWay = d == kNoWay;
        if (d == kNoWay)
            wanted = false;
        else if (d != kKeep)
            chosenDirection = static_cast<std::uint32_t>(d);
        if (!IsDecoy()) {
            if (ShouldPickUp(cellIndex)) {
                Press(kJumpButton);
            } else {
                const std::int32_t used = ChooseItemUse();
                if (used != kKeep)
                    chosenDirection = static_cast<std::uint32_t>(used);
            }
        }
    }
    lastCell = cellIndex;
    CopySnippet(lastSnippet, action.snippet.data());
    heading = static_cast<std::uint8_t>(chosenDirection * 32);
    return wanted;
}

} // namespace game
