/*
 * Implements the carried power-ups that cost one charge a use: tile packs, the bomb, wall building
 * and breaking, and the zap. Use starts the action, and the charge goes later, in Stop. Tick
 * reaches Stop through TickStop and StopAndTell, which act only on the machine that steers the
 * owner. The zap differs: its Update waits for the use button to come up before it moves the owner
 * and stops.
 */
#include "game/powerups/ChargePowerUps.h"

#include "game/actors/Character.h"
#include "game/maze/GameSession.h"
#include "game/object3d/GameClock.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/WallChanges.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

// The cell step of each heading octant, as (column, row).
constexpr int kOctantSteps[8][2]
    = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 1, -1 }, { 0, -1 }, { -1, -1 }, { -1, 0 }, { -1, 1 } };

// Where the characters of the session stand, for the wall builder's check.
std::vector<CharacterSpot> CharacterSpots()
{
    // Slot characters that are not a Character are left out of the list.
    std::vector<CharacterSpot> spots;
    GameSession().ForEachCharacter([&spots](std::uint32_t, SlotCharacter& slotCharacter) {
        if (const auto* character = dynamic_cast<const Character*>(&slotCharacter))
            spots.push_back({ character->position[0], character->position[1] });
    });
    return spots;
}

} // namespace

ChargePowerUp::ChargePowerUp(const PowerUpKind* kind, std::uint32_t charges, const char* item)
    : PowerUp(kind)
    , item_(item)
{
    // Both start full; value A keeps the full count from which Restore refills value B.
    valueA = valueB = charges;
}

void ChargePowerUp::PickUp(Character& character)
{
    TakeIntoHands(character, item_);
}

bool ChargePowerUp::Release()
{
    // The item must be hidden first, because the base release clears the owner that PutOutOfHands
    // needs.
    PutOutOfHands(item_);
    return PowerUp::Release();
}

PUTilePack::PUTilePack(std::uint16_t classId, const char* item, std::int32_t floorKind)
    : ChargePowerUp(FindPowerUpKind(classId), kCharges, item)
    , floorKind_(floorKind)
{
}

void PUTilePack::Stop()
{
    // The charge goes before any check, so it is spent even when there is no owner or the cell
    // behind lies outside the grid.
    SpendCharge();
    if (!owner)
        return;
    // Rows come from x and columns from y. The values are signed so that a step off the low edge
    // gives -1 and is caught below.
    const std::int64_t row = CellGrid::RowFromX(owner->position[0]);
    const std::int64_t column = CellGrid::ColumnFromY(owner->position[1]);
    const std::int64_t width = TheCellGrid.Width();
    std::int64_t r = row;
    std::int64_t c = column;
    // Two neighbouring motion codes share each side. An owner at row 4, column 6 with code 3 gets
    // the tile at row 5, column 6.
    switch (owner->motion.direction & 7) {
    case 0:
    case 7:
        r = row - 1;
        break;
    case 1:
    case 2:
        c = column - 1;
        break;
    case 3:
    case 4:
        r = row + 1;
        break;
    default:
        c = column + 1;
        break;
    }
    // Rows are checked against the height, so a maze that is not square stays inside its grid.
    if (r < 0 || c < 0 || r >= TheCellGrid.Height() || c >= width)
        return;
    if (Tile* tile = TheCellGrid.GetTile(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r))) {
        tile->SetKind(floorKind_);
        tile->UpdateOverlay();
    }
}

PUBomb::PUBomb()
    : ChargePowerUp(FindPowerUpKind(kBombClass), kCharges, "TILEBOMB")
{
}

// The charge is spent only where the owner is steered, but the tiles are claimed wherever this
// tick runs with an owner. At row 0, column 0 of a larger maze the loops visit 15 positions, and
// the grid check leaves rows 0 to 1 and columns 0 to 2, six tiles.
void PUBomb::Tick()
{
    TickStop();
    if (!owner)
        return;
    const std::int64_t row = CellGrid::RowFromX(owner->position[0]);
    const std::int64_t column = CellGrid::ColumnFromY(owner->position[1]);
    for (std::int64_t r = row - 1; r <= row + 1; ++r)
        for (std::int64_t c = column - 2; c <= column + 2; ++c)
            if (TheCellGrid.IsCell(c, r))
                owner->ClaimTile(static_cast<std::uint32_t>(r * TheCellGrid.Width() + c));
}

PUBuildWall::PUBuildWall()
    : ChargePowerUp(FindPowerUpKind(kBuildWallClass), kCharges, "BUILD")
{
}

bool PUBuildWall::Use()
{
    if (valueB == 0 || !owner || !OwnedHere())
        return false;
    // The owner is set on its cell before the spots are gathered, so the builder's check sees its
    // new position. A failure at either step leaves the state alone and costs nothing.
    if (!owner->PlaceAtCell(owner->GetColumn(), owner->GetRow()))
        return false;
    const auto spots = CharacterSpots();
    if (!wall_changes::BuildWall(TheCellGrid, owner->GetColumn(), owner->GetRow(), owner->Heading(), false, spots))
        return false;
    state = kInUse;
    return true;
}

PUBreakWall::PUBreakWall()
    : ChargePowerUp(FindPowerUpKind(kBreakWallClass), kCharges, "BREAK")
{
}

bool PUBreakWall::Use()
{
    if (valueB == 0 || !owner)
        return false;
    // Only a wall that breaks counts: a fixed, false or portal wall on that side answers the
    // break without breaking, and must not cost a charge.
    const std::uint32_t column = owner->GetColumn();
    const std::uint32_t row = owner->GetRow();
    if (!wall_changes::FindBreakableWall(TheCellGrid, column, row, owner->Heading()))
        return false;
    if (!wall_changes::BreakWall(TheCellGrid, column, row, owner->Heading()))
        return false;
    state = kInUse;
    return true;
}

void PUBreakWall::Stop()
{
    // The base stop only spends the charge, so the in-use state is left here.
    state = kIdle;
    SpendCharge();
}

PUZap::PUZap()
    : ChargePowerUp(FindPowerUpKind(kZapClass), kCharges, "ZAP")
{
}

bool PUZap::Use()
{
    if (valueB == 0)
        return false;
    // A start time of 0 means no zap is running. Repeated calls during a hold keep the first start
    // time, so the hold is measured from the first press.
    if (zapStart == 0) {
        state = kInUse;
        zapStart = GameClockNow();
    }
    return true;
}

void PUZap::Update()
{
    if (state == kLying) {
        UpdateLying();
        return;
    }
    if (state != kInUse || !owner)
        return;
    // Part seconds are dropped: a hold of 2700 ms moves the owner 2 cells.
    const std::uint32_t seconds = (GameClockNow() - zapStart) / 1000;
    if (UseButtonDown() && seconds < kHoldLimit)
        return;
    zapStart = 0;
    state = kIdle;
    // Each octant spans 32 heading units, so heading 64 gives octant 2, one column up per second.
    const int* step = kOctantSteps[owner->Heading() >> 5];
    const std::int64_t width = TheCellGrid.Width();
    const std::int64_t height = TheCellGrid.Height();
    // Signed 64-bit arithmetic lets a step go below 0 before the clamp. From column 8 in a maze 10
    // wide, 3 seconds ahead gives 11, which becomes 9.
    const std::int64_t column = std::clamp<std::int64_t>(
        owner->GetColumn() + std::int64_t { step[0] } * seconds, 0, std::max<std::int64_t>(width - 1, 0));
    const std::int64_t row = std::clamp<std::int64_t>(
        owner->GetRow() + std::int64_t { step[1] } * seconds, 0, std::max<std::int64_t>(height - 1, 0));
    const auto c = static_cast<std::uint32_t>(column);
    const auto r = static_cast<std::uint32_t>(row);
    // If the owner cannot be placed there it stays put and claims nothing, yet the flash and the
    // stop below still follow.
    if (owner->PlaceAtCell(c, r)) {
        owner->UpdateCell();
        owner->ClaimTile(static_cast<std::uint32_t>(row * width + column));
    }
    GameSession().SpawnZapFlash(c, r);
    StopAndTell();
}

// Besides the charges this drops a hold in progress and the owner, which the charge kinds' shared
// restore leaves alone.
void PUZap::Restore()
{
    valueA = valueB = kCharges;
    zapStart = 0;
    state = kIdle;
    owner = nullptr;
}

} // namespace game
