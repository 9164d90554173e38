// The computer player in a cheese maze: the holder flees from the nearest player toward far
// corners of the maze; everyone else chases the cheese, leading a far holder by two cells.
#include "game/actors/Cheese.h"
#include "game/actors/ComputerPlayer.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/world/CellGrid.h"

#include <algorithm>

namespace game {
namespace {

// The holder looks for its pursuers this long after its last plan, and plans a new flight this
// long after it; the chasers plan afresh this often.
constexpr std::uint32_t kFleeLookMs = 300;
constexpr std::uint32_t kFleePlanMs = 1000;
// Each planning attempt restarts goalTime, so the wait can grow this long while FindFarCell keeps
// finding no cell.
constexpr std::uint32_t kWideFleeMs = 3000;
constexpr std::uint32_t kChasePlanMs = 2000;
// A pursuer this close (cells, Manhattan) makes the holder's flight wider.
constexpr std::int32_t kCloseCells = 4;
// A holder farther than this is led by two cells along its heading.
constexpr std::int32_t kLeadBeyondCells = 6;
constexpr std::int32_t kLeadCells = 2;
constexpr std::int32_t kHintScore = 999;

std::int32_t CellOf(float coordinate)
{
    // Integer division puts five half units in a cell: 0 to 4 give cell 0, 5 to 9 give cell 1.
    return static_cast<std::int32_t>(HalfUnits(coordinate) / 5);
}

} // namespace

const Character* ComputerPlayer::NearestOther(std::int32_t& distance) const
{
    const Character* nearest = nullptr;
    GameSession().ForEachCharacter([&](std::uint32_t, SlotCharacter& slotCharacter) {
        const auto* other = dynamic_cast<const Character*>(&slotCharacter);
        // Without the self test this character would win at distance 0.
        if (other == nullptr || other == this)
            return;
        const std::int32_t m = ManhattanDistance(static_cast<std::int32_t>(cellX), static_cast<std::int32_t>(cellY),
            static_cast<std::int32_t>(other->cellX), static_cast<std::int32_t>(other->cellY));
        // The null test comes first, so the caller's distance is not read before a first candidate
        // sets it. With no candidate it stays untouched, and callers must check the pointer before
        // using it.
        if (nearest == nullptr || m < distance) {
            nearest = other;
            distance = m;
        }
    });
    return nearest;
}

bool ComputerPlayer::PlanToward(std::int32_t d, std::int32_t targetX, std::int32_t targetY)
{
    // This drops the old route and sets goalTime to now, so even a failed search delays the next
    // plan. On failure the goal and planState keep their old values.
    ClearSearch();
    search_.ownColour = colour;
    search_.currentDirection = motion.direction;
    if (!search_.SearchPath(static_cast<std::int32_t>(cellX), static_cast<std::int32_t>(cellY),
            static_cast<std::uint8_t>(WrapDirection(d)), WrapDirection(d), targetX, targetY))
        return false;
    goalX = static_cast<std::uint32_t>(search_.GoalX());
    goalY = static_cast<std::uint32_t>(search_.GoalY());
    planState = kFollowing;
    return true;
}

// Runs after ChooseDirection has zeroed scores and hints. A think that plans nothing leaves no
// hint, returns false and lets FollowPath steer along the stored route.
bool ComputerPlayer::SteerForCheese(std::uint32_t now)
{
    if (TheCheese == nullptr)
        return false;
    const std::int32_t x = static_cast<std::int32_t>(cellX);
    const std::int32_t y = static_cast<std::int32_t>(cellY);
    const std::int32_t width = static_cast<std::int32_t>(TheCellGrid.Width());
    if (TheCheese->holder == this) {
        std::int32_t flee = static_cast<std::int32_t>(motion.direction % 8);
        std::int32_t distance = 0;
        const Character* nearest = NearestOther(distance);
        // Adding 4 turns the direction half way round: a pursuer on the +x side is in direction 0,
        // so the flight heads for 4. With nobody else about, the current heading stands.
        if (now - goalTime > kFleeLookMs && nearest != nullptr)
            flee = WrapDirection(DirectionOfStep(static_cast<float>(nearest->cellX) - static_cast<float>(cellX),
                                     static_cast<float>(nearest->cellY) - static_cast<float>(cellY))
                + 4);
        if (now - goalTime > kFleePlanMs) {
            search_.straightLimit = PathSearch::kDefaultStraightLimit;
            const bool wide = (nearest != nullptr && distance <= kCloseCells) || now - goalTime > kWideFleeMs;
            const std::int32_t spread = wide ? RandomBetween(1, 2) : 1;
            const PathSearch::FarCell far = search_.FindFarCell(x, y, flee, spread);
            if (far.direction >= 0) {
                // The hint is set before the search and survives its failure, so the character
                // still moves that way.
                hints[far.direction] = 1;
                PlanToward(far.direction, far.cell.x, far.cell.y);
            }
        }
    } else if (TheCheese->state == Cheese::kLying || TheCheese->state == Cheese::kHeld) {
        bool plan = now - goalTime > kChasePlanMs;
        // The first chasing think plans at once instead of waiting out the interval, and a fresh
        // onPathTime gives FollowPath its full time before it calls the route lost.
        if (!chasing) {
            chasing = 1;
            planState = kFollowing;
            onPathTime = now;
            plan = true;
        }
        if (plan) {
            std::int32_t tx = CellOf(TheCheese->position[0]);
            std::int32_t ty = CellOf(TheCheese->position[1]);
            const Character* holder = TheCheese->holder;
            // At distance 6 the chaser aims at the cheese itself. At 7, with the holder heading in
            // direction 0, it aims two cells further along x.
            if (TheCheese->state == Cheese::kHeld && holder != nullptr
                && ManhattanDistance(x, y, tx, ty) > kLeadBeyondCells) {
                const PathSearch::Cell step = kDirectionSteps[holder->motion.direction % 8];
                tx = std::clamp(tx + kLeadCells * step.x, 0, width - 1);
                ty = std::clamp(ty + kLeadCells * step.y, 0, width - 1);
            }
            goalTime = now;
            const std::int32_t toward = DirectionOfStep(static_cast<float>(tx - x), static_cast<float>(ty - y));
            hints[toward] = 1;
            PlanToward(toward, tx, ty);
        }
    }
    const std::int32_t first = FirstHint();
    if (first < 0)
        return false;
    // ChooseDirection later adds 3 for the hint, giving at least 1002, and a corner penalty of 3
    // still leaves 999, so this direction wins unless it is blocked and zeroed.
    scores[first] = kHintScore;
    // The goal becomes the neighbouring cell instead of the route's end. Think restarts goalTime
    // when the character enters it, which postpones the next plan.
    goalX = static_cast<std::uint32_t>(std::clamp(x + kDirectionSteps[first].x, 0, width - 1));
    goalY = static_cast<std::uint32_t>(std::clamp(y + kDirectionSteps[first].y, 0, width - 1));
    return true;
}

} // namespace game
