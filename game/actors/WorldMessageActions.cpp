/*
 * Carries out maze messages on the live world. Where Character's own members are needed, the
 * slot's character is cast first, and a failed cast drops the action. State and motion messages go
 * through Target, which can redirect them to a decoy. Wall changes go to wall_changes on the
 * shared grid, and pushes and breaks face an extra test when remote is false.
 */
#include "game/actors/WorldMessageActions.h"

#include "engine/net/DirectPlay.h"
#include "game/actors/Character.h"
#include "game/actors/Cheese.h"
#include "game/actors/SessionCharacters.h"
#include "game/files/WallKinds.h"
#include "game/net/GameNetwork.h"
#include "game/object3d/GameClock.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"
#include "game/world/WallChanges.h"

namespace game {

namespace {

// A claimant reaches the cheese, or its holder, from its own cell or the next one.
constexpr std::uint32_t kCheeseReach = 1;

// Subtracts the smaller from the larger because an unsigned difference would wrap: 3 and 4 give 1
// and are near, 3 and 5 give 2 and are not.
bool Near(std::uint32_t a, std::uint32_t b)
{
    return (a > b ? a - b : b - a) <= kCheeseReach;
}

Character* AsCharacter(SlotCharacter& character)
{
    return dynamic_cast<Character*>(&character);
}

} // namespace

Character* WorldMessageActions::Target(SlotCharacter& character, bool decoy)
{
    Character* body = AsCharacter(character);
    if (!body || !decoy)
        return body;
    // With decoy set and nothing carried the result is null, so the message is dropped instead of
    // moving the decoy's owner.
    return body->powerUps.carried ? body->powerUps.carried->Decoy() : nullptr;
}

void WorldMessageActions::ApplyObjectState(SlotCharacter& character, bool decoy, GamePacket& packet)
{
    if (Character* target = Target(character, decoy))
        target->ReceiveObjectState(packet);
}

void WorldMessageActions::ApplyPlayerState(SlotCharacter& character, bool decoy, const GamePacket& packet)
{
    if (Character* target = Target(character, decoy))
        target->ApplyStatePacket(packet);
}

void WorldMessageActions::ApplyPlayerMotion(SlotCharacter& character, bool decoy, const GamePacket& packet)
{
    if (Character* target = Target(character, decoy))
        target->ApplyMotionPacket(packet);
}

bool WorldMessageActions::CellHasItem(std::uint32_t cell) const
{
    const Tile* tile = TheCellGrid.TileAt(cell);
    return tile && dynamic_cast<const CharacterPowerUp*>(tile->GetItem()) != nullptr;
}

void WorldMessageActions::PickUpItem(SlotCharacter& character, std::uint32_t cell)
{
    Character* body = AsCharacter(character);
    // This machine's own player asks the host itself; a grant for it that comes after its wait
    // ended counted as refused here, and taking it now would ask the host again.
    if (!body || (!body->IsRemote() && !engine::HostingFlag))
        return;
    body->GrabPowerUp(nullptr, static_cast<std::int32_t>(cell));
}

bool WorldMessageActions::PushWall(std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote)
{
    if (!remote && !wall_changes::FindPushableWall(TheCellGrid, column, row, heading))
        return false;
    return wall_changes::PushWall(TheCellGrid, column, row, heading, remote, SessionCharacterSpots()) != nullptr;
}

bool WorldMessageActions::BuildWall(
    SlotCharacter& character, std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote)
{
    // Placed first because SessionCharacterSpots reads positions: taken earlier, the spots would
    // show where the character stood before. It stays in this cell even when the build returns
    // false.
    character.PlaceAtCell(column, row);
    return wall_changes::BuildWall(TheCellGrid, column, row, heading, remote, SessionCharacterSpots()) != nullptr;
}

bool WorldMessageActions::BreakWall(
    SlotCharacter& character, std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote)
{
    // A remote break moves the character to the cell and skips the plain-wall test below.
    if (remote) {
        character.PlaceAtCell(column, row);
        return wall_changes::BreakWall(TheCellGrid, column, row, heading) != nullptr;
    }
    // Only a plain wall breaks; the others stay and the request is refused.
    const Wall* wall = wall_changes::FindBreakableWall(TheCellGrid, column, row, heading);
    return wall && wall->kind == kPlainWall && wall_changes::BreakWall(TheCellGrid, column, row, heading) != nullptr;
}

bool WorldMessageActions::CanClaimCheese(const SlotCharacter& character) const
{
    const Cheese* cheese = TheCheese;
    if (!cheese)
        return false;
    // Lying cheese is located from its position, x giving the row and y the column. Each axis is
    // tested alone, so diagonal neighbours count: cheese at row 4, column 7 can be claimed from
    // row 5, column 8, but not from row 6.
    if (cheese->state == Cheese::kLying) {
        const auto row = static_cast<std::uint32_t>(CellGrid::RowFromX(cheese->position[0]));
        const auto column = static_cast<std::uint32_t>(CellGrid::ColumnFromY(cheese->position[1]));
        return Near(row, character.GetRow()) && Near(column, character.GetColumn());
    }
    const Character* holder = cheese->holder;
    // A holder cannot claim from itself, and a state other than lying or held refuses the claim.
    return cheese->state == Cheese::kHeld && holder && holder != &character
        && Near(holder->GetRow(), character.GetRow()) && Near(holder->GetColumn(), character.GetColumn());
}

// Tests neither reach nor the present holder; a caller that needs those rules asks CanClaimCheese
// first.
void WorldMessageActions::GiveCheese(SlotCharacter& character)
{
    Character* body = AsCharacter(character);
    if (!TheCheese || !body)
        return;
    TheCheese->SetHolder(body);
    body->cheeseClock = body->frameStamp;
    TheCheese->handOverTime = GameClockNow();
}

void WorldMessageActions::StopCarriedPowerUp(SlotCharacter& character)
{
    if (Character* body = AsCharacter(character))
        body->StopCarried();
}

void WorldMessageActions::LeaveSession(SlotCharacter& character)
{
    Character* body = AsCharacter(character);
    if (!body)
        return;
    // No more messages come for it: it lets go of every button and direction and stays where it
    // stopped, out of the other characters' way.
    body->buttons.fill(0);
    // Cleared together with buttons so the two arrays agree and no button looks newly released.
    body->prevButtons.fill(0);
    body->netDirectionValid = 0;
    body->kindFlags |= Character::kGhost;
    body->SetAnimation("STOP", Character::State::Skid, false);
}

} // namespace game
