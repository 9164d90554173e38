// The computer player's actions: pushing and breaking walls ahead, jumping for power-ups and over
// slippery or sticky floor, and using the carried item.
#include "game/actors/Cheese.h"
#include "game/actors/ComputerPlayer.h"
#include "game/files/WallKinds.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/powerups/PowerUpKinds.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"
#include "game/world/WallChanges.h"

#include <algorithm>

namespace game {
namespace {

// A thrown or zapped item is held 500 ms for each cell of the distance.
constexpr std::uint32_t kHoldPerCellMs = 500;
// A hold this long presses the zap at all.
constexpr std::uint32_t kShortestZapMs = 1000;
// The bomb goes off among this many goal directions or more than this.
constexpr int kBombHints = 3;
constexpr std::int32_t kWallActionBonus = 5;

// A wall built behind closes a corridor when both cells of one row have all their listed sides
// (wall mask sides: 1 -x, 2 -y, 4 +x, 8 +y).
struct CorridorCell {
    // Offsets from the character's own cell, not from the cell behind it.
    std::int32_t dx;
    std::int32_t dy;
    std::uint8_t sides;
};
struct CorridorRow {
    CorridorCell first;
    CorridorCell second;
};
struct CorridorTable {
    std::int32_t direction;
    CorridorRow rows[7];
};
// In the first row for direction 4, the cells at (-1, -1) and (-1, 0) both have a wall on +y. The
// +y side of the first is the -y side of the second, so the cell one step along -x is walled on
// both sides. Only the four axis directions have an entry.
constexpr CorridorTable kCorridors[] = {
    { 4,
        { { { -1, -1, 8 }, { -1, 0, 8 } }, { { -1, -1, 8 }, { -1, 1, 4 } }, { { -1, -1, 8 }, { 0, 0, 8 } },
            { { -1, -1, 4 }, { -1, 0, 8 } }, { { -1, -1, 4 }, { -1, 1, 4 } }, { { -1, -1, 4 }, { 0, 0, 8 } },
            { { 0, -1, 8 }, { -1, 0, 8 } } } },
    { 2,
        { { { -1, 0, 8 }, { 0, 0, 4 } }, { { -1, 0, 8 }, { 0, 1, 4 } }, { { -1, 0, 8 }, { 1, 0, 8 } },
            { { -1, 1, 4 }, { 0, 0, 4 } }, { { -1, 1, 4 }, { 0, 1, 4 } }, { { -1, 1, 4 }, { 1, 0, 8 } },
            { { -1, 0, 4 }, { 0, 0, 4 } } } },
    { 0,
        { { { 0, -1, 4 }, { 0, 0, 8 } }, { { 0, -1, 4 }, { 0, 1, 4 } }, { { 0, -1, 4 }, { 1, 0, 8 } },
            { { 1, -1, 8 }, { 0, 0, 8 } }, { { 1, -1, 8 }, { 0, 1, 4 } }, { { 1, -1, 8 }, { 1, 0, 8 } },
            { { 0, -1, 8 }, { 0, 0, 8 } } } },
    { 6,
        { { { -1, -1, 8 }, { 0, 0, 4 } }, { { -1, -1, 8 }, { 0, -1, 4 } }, { { -1, -1, 8 }, { 1, -1, 8 } },
            { { -1, -1, 4 }, { 0, 0, 4 } }, { { -1, -1, 4 }, { 0, -1, 4 } }, { { -1, -1, 4 }, { 1, -1, 8 } },
            { { -1, 0, 4 }, { 0, 0, 4 } } } },
};

// The portal entrances that cannot be entered going each axis direction.
bool PortalClosedFrom(std::uint16_t kind, std::int32_t d)
{
    // Every direction other than 0 and 2 falls to the second pair of kinds, so callers must pass
    // an axis direction; TryWallAction does so by refusing odd ones.
    if (d == 0 || d == 2)
        return kind == 0x85 || kind == 0x89;
    return kind == 0x84 || kind == 0x88;
}

} // namespace

// Looks only at the best-scored direction, where the lowest index wins a tie. Odd directions are
// diagonals with no single wall side to act on. `chosen` is written only on success, but a refusal
// can still leave that direction's score at zero.
bool ComputerPlayer::TryWallAction(std::int32_t& chosen)
{
    const std::int32_t best
        = static_cast<std::int32_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    if (best % 2 != 0 || !ConsiderWallAction(best))
        return false;
    // Added after ConsiderWallAction, which may have zeroed the score: a direction at 7 with an
    // ordinary wall drops to 0 and ends at 5.
    scores[best] += kWallActionBonus;
    chosen = best;
    return true;
}

// Marks a blocked direction down in the scores and, if the wall can be pushed or broken, may press
// the button for it. True means a button was pressed and the character was set to face the wall.
bool ComputerPlayer::ConsiderWallAction(std::int32_t d)
{
    // Eight directions share the 256 byte units of a heading, so direction 2 is 64.
    const std::uint32_t heading = static_cast<std::uint32_t>(d) * 32;
    const Wall* wall = TheCellGrid.GetWallOnSide(cellY, cellX, heading);
    const bool push = wall_changes::FindPushableWall(TheCellGrid, cellY, cellX, heading) != nullptr;
    if (wall != nullptr && wall->kind != kFalseWall) {
        if ((wall->kind & kPortalInBit) == 0) {
            // The score goes to zero before the rolls below, so a wall that is left alone no
            // longer attracts the player. A false wall keeps its score.
            scores[d] = 0;
        } else {
            // A portal entrance is a way in from its open side only.
            if (PortalClosedFrom(wall->kind, d))
                scores[d] = 0;
            return false;
        }
    }
    const bool breakable = powerUps.carried != nullptr && powerUps.carried->kind == KindCodeOf(kBreakWallClass)
        && wall_changes::FindBreakableWall(TheCellGrid, cellY, cellX, heading) != nullptr;
    std::uint32_t button = 0;
    bool taken = false;
    // Pushing is tried first and needs no item. Each action has its own roll, so a failed push
    // roll still leaves a breakable wall its chance.
    if (push && RandomBetween(1, 2) == 2) {
        button = kPushButton;
        taken = true;
    } else if (breakable && RandomBetween(1, 2) == 2) {
        button = kUseButton;
        taken = true;
    }
    if (!taken)
        return false;
    Press(button);
    FaceAndStand(d);
    return true;
}

// Gives the number of the cell about to be entered, or -1. It reports only on axis moves, from the
// last slot before the edge, and not while edgeCell still holds a cell, so one crossing is not
// reported twice.
std::int32_t ComputerPlayer::EnteringCell()
{
    if (edgeCell != -1 || motion.speed <= 0.0f || motion.direction % 2 != 0)
        return -1;
    const std::int32_t d = static_cast<std::int32_t>(motion.direction % 8);
    // Directions 0 and 4 move along x, 2 and 6 along y. Moving up the axis the last slot is 4,
    // moving down it is 0.
    const std::uint32_t slot = d == 0 || d == 4 ? subX : subY;
    const std::uint32_t last = d == 0 || d == 2 ? 4 : 0;
    const std::int32_t nx = static_cast<std::int32_t>(cellX) + kDirectionSteps[d].x;
    const std::int32_t ny = static_cast<std::int32_t>(cellY) + kDirectionSteps[d].y;
    if (slot != last || !TheCellGrid.IsCell(ny, nx))
        return -1;
    // Cells are numbered by x first: with a width of 10, x 3 and y 4 give cell 34.
    edgeCell = nx * static_cast<std::int32_t>(TheCellGrid.Width()) + ny;
    return edgeCell;
}

bool ComputerPlayer::ShouldPickUp(std::uint32_t cell) const
{
    const Tile* tile = TheCellGrid.TileAt(cell);
    const auto* item = tile ? dynamic_cast<const CharacterPowerUp*>(tile->GetItem()) : nullptr;
    // An item of a carried kind is wanted only with empty hands, other items regardless of what is
    // carried. The cast gives null for an empty tile or another kind of object.
    return item != nullptr && !busy && (!item->IsCarriedKind() || powerUps.carried == nullptr);
}

bool ComputerPlayer::HasWalls() const
{
    return TheCellGrid.GetCellWallMask(cellY, cellX, false, true, true) != 0;
}

// Tells whether a wall built towards d would close a corridor. The next two cells that way must
// exist, the nearer one must have no wall on its kAxisSides bits for d, and one row of the table
// must match in both cells.
bool ComputerPlayer::CanBlockBehind(std::int32_t d) const
{
    const auto* table = std::find_if(
        std::begin(kCorridors), std::end(kCorridors), [d](const CorridorTable& t) { return t.direction == d; });
    if (table == std::end(kCorridors))
        return false;
    const std::int32_t x = static_cast<std::int32_t>(cellX);
    const std::int32_t y = static_cast<std::int32_t>(cellY);
    const std::int32_t nx = x + kDirectionSteps[d].x;
    const std::int32_t ny = y + kDirectionSteps[d].y;
    if (!TheCellGrid.IsCell(ny, nx) || !TheCellGrid.IsCell(ny + kDirectionSteps[d].y, nx + kDirectionSteps[d].x))
        return false;
    if (TheCellGrid.GetCellWallMask(static_cast<std::uint32_t>(ny), static_cast<std::uint32_t>(nx), true, true, true)
        & kAxisSides[d])
        return false;
    const auto has = [x, y](const CorridorCell& c) {
        const std::int32_t cx = x + c.dx;
        const std::int32_t cy = y + c.dy;
        // A position outside the maze counts as not walled, so its row fails.
        if (!TheCellGrid.IsCell(cy, cx))
            return false;
        const std::uint8_t sides = TheCellGrid.GetCellWallMask(
            static_cast<std::uint32_t>(cy), static_cast<std::uint32_t>(cx), true, true, true);
        return (sides & c.sides) == c.sides;
    };
    return std::any_of(std::begin(table->rows), std::end(table->rows),
        [&](const CorridorRow& row) { return has(row.first) && has(row.second); });
}

// Turns the carried item into button presses and sometimes a new heading. The result is a
// direction only when a grenade is thrown or a wall is built; otherwise it is kKeep, even where
// the zap has turned the character.
std::int32_t ComputerPlayer::ChooseItemUse()
{
    // Cleared so that marks from an earlier look are not taken for this one.
    hints.fill(0);
    // Without an item, or when the roll is not 1, the only thing considered is a jump over the
    // floor about to be entered.
    if (powerUps.carried == nullptr || RandomBetween(1, 7) != 1) {
        if (action.state != State::Move || enteringCell_ == -1)
            return kKeep;
        const Tile* tile = TheCellGrid.TileAt(static_cast<std::size_t>(enteringCell_));
        if (tile == nullptr || (tile->kind != Tile::kSlippery && tile->kind != Tile::kSticky))
            return kKeep;
        const std::uint32_t tenths = TraitsOf(controller).jumpTenths;
        // With 3 tenths the rolls 7, 8 and 9 jump; 10 or more jumps without a roll, and 0 does not
        // jump.
        if (tenths >= 10 || (tenths > 0 && NextRandom() % 10 >= 10 - tenths))
            Press(kJumpButton);
        return kKeep;
    }
    const std::int32_t width = static_cast<std::int32_t>(TheCellGrid.Width());
    switch (powerUps.carried->kind) {
    case KindCodeOf(kZapClass): {
        if (powerUps.carried->state == CharacterPowerUp::kInUse)
            return kKeep;
        std::uint32_t hold = 0;
        if (!InCheeseMaze()) {
            // Distances grow from 3, so the first hit is the nearest one, and at 3 cells the hold
            // is 1500 ms.
            for (std::int32_t r = 3; r < width; ++r) {
                if (LookAround(r)) {
                    SetHeading(static_cast<std::uint8_t>(FirstHint() * 32));
                    hold = static_cast<std::uint32_t>(r) * kHoldPerCellMs;
                    break;
                }
            }
        } else if (TheCheese && TheCheese->holder == this) {
            std::int32_t distance = 0;
            const Character* nearest = NearestOther(distance);
            if (nearest != nullptr) {
                const std::int32_t toward
                    = DirectionOfStep(static_cast<float>(nearest->cellX) - static_cast<float>(cellX),
                        static_cast<float>(nearest->cellY) - static_cast<float>(cellY));
                // The holder of the cheese turns its back on the nearest character. The hold stays
                // 0, so the button is not pressed.
                SetHeading(static_cast<std::uint8_t>(WrapDirection(toward + 4) * 32));
            }
        } else if (TheCheese && (TheCheese->state == Cheese::kLying || TheCheese->state == Cheese::kHeld)) {
            const std::int32_t toward
                = DirectionOfStep(TheCheese->position[0] - position[0], TheCheese->position[1] - position[1]);
            SetHeading(static_cast<std::uint8_t>(toward * 32));
            // The shortest possible hold, 2 times 500 ms, just reaches kShortestZapMs.
            hold = static_cast<std::uint32_t>(RandomBetween(2, 10)) * kHoldPerCellMs;
        }
        if (hold >= kShortestZapMs)
            Press(kUseButton, hold);
        return kKeep;
    }
    case KindCodeOf(kSpoolClass):
        if (powerUps.carried->flags == 0)
            Press(kUseButton);
        return kKeep;
    case KindCodeOf(kBombClass):
        LookAround(1);
        // The count must exceed 3, so at least four directions have to be marked.
        if (std::count_if(hints.begin(), hints.end(), [](std::uint8_t h) { return h != 0; }) > kBombHints)
            Press(kUseButton);
        return kKeep;
    case KindCodeOf(kGrenadeClass):
        if (powerUps.carried->flags != 0)
            return kKeep;
        for (std::int32_t r = 3; r < width; ++r) {
            if (LookAround(r)) {
                const std::int32_t d = FirstHint();
                SetHeading(static_cast<std::uint8_t>(d * 32));
                // Three cells give 1501 ms. Returning the direction passes the throwing heading on
                // to the caller.
                Press(kUseButton, static_cast<std::uint32_t>(r) * kHoldPerCellMs + 1);
                return d;
            }
        }
        return kKeep;
    case KindCodeOf(kBuildWallClass): {
        // The signed cast lets the value go below zero before it is wrapped: direction 2 gives -2,
        // which becomes 6.
        const std::int32_t back = WrapDirection(static_cast<std::int32_t>(motion.direction) - 4);
        if (powerUps.carried->state == CharacterPowerUp::kInUse || motion.direction % 2 != 0)
            return kKeep;
        // The character's own cell must also pass HasWalls with no wall found. The turn comes
        // before the press, so that the item is used facing backwards.
        if (CanBlockBehind(back) && !HasWalls()) {
            SetHeading(static_cast<std::uint8_t>(back * 32));
            Press(kUseButton);
            return back;
        }
        return kKeep;
    }
    case KindCodeOf(kSlipperyClass):
    case KindCodeOf(kStickyClass):
        Press(kUseButton);
        return kKeep;
    default:
        return kKeep;
    }
}

} // namespace game
