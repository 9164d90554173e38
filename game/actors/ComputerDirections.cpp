// The computer player's choice of direction: the goals it sees or its route, the wish to go on,
// the directions that walls, the edge and other characters block, and the stuck rule.
#include "game/actors/ComputerPlayer.h"
#include "game/actors/NeighbourMask.h"
#include "game/world/CellGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

// A diagonal past a wall corner scores less: when one of its three cells has a wall on a side
// facing the corner it crosses. Sides as in the cell's wall mask: 1 -x, 2 -y, 4 +x, 8 +y.
struct CornerCell {
    std::int32_t dx;
    std::int32_t dy;
    std::uint8_t sides;
};
struct DiagonalPenalty {
    std::int32_t direction;
    CornerCell cells[3];
};
constexpr std::int32_t kDiagonalPenalty = 3;
constexpr DiagonalPenalty kDiagonalPenalties[] = {
    { 1, { { 0, 1, 2 }, { 1, 1, 3 }, { 1, 0, 1 } } },
    { 3, { { -1, 0, 4 }, { -1, 1, 6 }, { 0, 1, 2 } } },
    { 5, { { -1, -1, 12 }, { -1, 0, 4 }, { 0, -1, 8 } } },
    { 7, { { 1, 0, 1 }, { 1, -1, 9 }, { 0, -1, 8 } } },
};

constexpr std::uint8_t kDiagonalBits = 0xAA;

// The distance (a sub-slot, a fifth of a cell) that counts as headway for the stuck rule.
constexpr float kHeadway = 2.0f;

std::uint8_t DirectionBit(std::int32_t d)
{
    return static_cast<std::uint8_t>(1u << WrapDirection(d));
}

} // namespace

std::int32_t DirectionOfStep(float dx, float dy)
{
    const double turns = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) / (2.0 * std::numbers::pi);
    const auto byteAngle = static_cast<std::int32_t>(std::floor(turns * 256.0));
    return (byteAngle & 0xFF) / 32;
}

std::uint8_t ComputerPlayer::BlockedDirections()
{
    const std::int32_t x = static_cast<std::int32_t>(cellX);
    const std::int32_t y = static_cast<std::int32_t>(cellY);
    // False walls let the character through; a portal entrance closes only the side it cannot be
    // entered from. The diagonals are those the route planner takes.
    const std::uint8_t sides = TheCellGrid.GetCellWallMask(cellY, cellX, true, false, false);
    std::uint8_t blocked = 0;
    for (std::int32_t d = 0; d < 8; d += 2)
        if (sides & kAxisSides[d])
            blocked |= DirectionBit(d);
    blocked |= GetNeighbourMask(*this, occupancyCache, true);
    blocked |= search_.BlockedDirections(x, y) & kDiagonalBits;
    if (x == 0)
        blocked |= DirectionBit(3) | DirectionBit(4) | DirectionBit(5);
    if (x == static_cast<std::int32_t>(TheCellGrid.Height()) - 1)
        blocked |= DirectionBit(0) | DirectionBit(1) | DirectionBit(7);
    if (y == 0)
        blocked |= DirectionBit(5) | DirectionBit(6) | DirectionBit(7);
    if (y == static_cast<std::int32_t>(TheCellGrid.Width()) - 1)
        blocked |= DirectionBit(1) | DirectionBit(2) | DirectionBit(3);
    return blocked;
}

bool ComputerPlayer::LookAround(std::int32_t r)
{
    const std::int32_t x = static_cast<std::int32_t>(cellX);
    const std::int32_t y = static_cast<std::int32_t>(cellY);
    bool any = false;
    for (std::int32_t d = 0; d < 8; ++d) {
        const std::int32_t lx = x + r * kDirectionSteps[d].x;
        const std::int32_t ly = y + r * kDirectionSteps[d].y;
        if (!TheCellGrid.IsCell(ly, lx) || !IsGoalCell(ly, lx))
            continue;
        hints[d] = 1;
        if (!any) {
            goalX = static_cast<std::uint32_t>(lx);
            goalY = static_cast<std::uint32_t>(ly);
        }
        any = true;
    }
    return any;
}

void ComputerPlayer::FollowPath(std::uint32_t now)
{
    const std::uint32_t next
        = search_.RecordAt(static_cast<std::int32_t>(cellX), static_cast<std::int32_t>(cellY)).next;
    if (next != 0) {
        ++scores[next - 1];
        onPathTime = now;
    } else if (now - onPathTime > kOffRouteMs) {
        if (InCheeseMaze()) {
            planState = kFollowing;
        } else {
            planState = kWandering;
            ClearSearch();
        }
        planTime = now;
    } else {
        ++scores[motion.direction % 8];
    }
}

void ComputerPlayer::Wander()
{
    for (std::uint32_t r = 1; r <= lookAhead; ++r)
        if (LookAround(static_cast<std::int32_t>(r)))
            break;
    const std::int32_t ahead = static_cast<std::int32_t>(motion.direction % 8);
    const std::int32_t back = WrapDirection(ahead - 4);
    for (std::int32_t d = 0; d < 8; ++d) {
        if (d == ahead)
            scores[d] += 2;
        else if (d != back && d != WrapDirection(back + 1) && d != WrapDirection(back - 1))
            scores[d] += 1;
    }
}

std::int32_t ComputerPlayer::FirstHint() const
{
    const auto* hinted = std::find_if(hints.begin(), hints.end(), [](std::uint8_t h) { return h != 0; });
    return hinted == hints.end() ? -1 : static_cast<std::int32_t>(hinted - hints.begin());
}

std::int32_t ComputerPlayer::ChooseDirection(std::uint32_t now)
{
    const std::int32_t ahead = static_cast<std::int32_t>(motion.direction % 8);
    const std::int32_t back = WrapDirection(ahead - 4);
    scores.fill(0);
    hints.fill(0);

    // Where the goal lies. Leaving a cell of the route forgets its step.
    const bool cheese = InCheeseMaze();
    if (cheese || planState == kFollowing) {
        if (cheese)
            SteerForCheese(now);
        else
            LookAround(1);
        FollowPath(now);
        if (cellIndex != lastCell && TheCellGrid.Width() != 0)
            search_.ClearNext(static_cast<std::int32_t>(lastCell / TheCellGrid.Width()),
                static_cast<std::int32_t>(lastCell % TheCellGrid.Width()));
    } else {
        Wander();
    }
    for (std::int32_t d = 0; d < 8; ++d)
        scores[d] += hints[d] ? 3 : 1;

    const std::uint8_t blocked = BlockedDirections();
    const std::int32_t x = static_cast<std::int32_t>(cellX);
    const std::int32_t y = static_cast<std::int32_t>(cellY);
    for (const DiagonalPenalty& penalty : kDiagonalPenalties) {
        const bool corner = std::any_of(std::begin(penalty.cells), std::end(penalty.cells), [&](const CornerCell& c) {
            const std::int32_t cx = x + c.dx;
            const std::int32_t cy = y + c.dy;
            return TheCellGrid.IsCell(cy, cx)
                && (TheCellGrid.GetCellWallMask(
                        static_cast<std::uint32_t>(cy), static_cast<std::uint32_t>(cx), false, true, true)
                       & c.sides)
                != 0;
        });
        if (corner)
            scores[penalty.direction] = std::max(0, scores[penalty.direction] - kDiagonalPenalty);
    }

    std::int32_t wallAction = 0;
    if (!IsDecoy() && planState != kFollowing && TryWallAction(wallAction))
        return wallAction;

    for (std::int32_t d = 0; d < 8; ++d)
        if (blocked & DirectionBit(d))
            scores[d] = 0;
    if (static_cast<std::uint8_t>(~blocked) == DirectionBit(back))
        scores[back] = 1;

    const std::int32_t best = *std::max_element(scores.begin(), scores.end());
    if (best == 0)
        return kNoWay;

    // Running on the spot for too long: the second best way out. A character that makes headway
    // inside its cell, however slowly, is not stuck: a sticky tile takes longer than the stuck time
    // to cross, and one turned back there every time would never leave it.
    const bool moved = cellIndex != lastCell
        || std::max(std::fabs(position[0] - stuckPosition[0]), std::fabs(position[1] - stuckPosition[1])) >= kHeadway;
    std::int32_t wanted = best;
    if (!moved && action.state == State::Move && now - stuckTime > kStuckMs) {
        const auto* second
            = std::find_if(scores.begin(), scores.end(), [best](std::int32_t s) { return s > 0 && s < best; });
        if (second == scores.end())
            return kNoWay;
        wanted = *second;
    } else if (moved || action.state != State::Move) {
        stuckTime = now;
        stuckPosition = { position[0], position[1] };
    }

    std::int32_t candidates[8];
    std::int32_t count = 0;
    for (std::int32_t d = 0; d < 8; ++d)
        if (scores[d] == wanted)
            candidates[count++] = d;
    const std::int32_t chosen = count == 1 ? candidates[0] : candidates[RandomBetween(1, count) - 1];
    return chosen == ahead ? kKeep : chosen;
}

} // namespace game
