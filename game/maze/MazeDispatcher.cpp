#include "game/maze/MazeDispatcher.h"

#include "engine/net/DirectPlay.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/maze/MazeMessageActions.h"
#include "game/maze/SlotCharacter.h"
#include "game/net/GamePacket.h"
#include "game/net/MazeMessages.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "game/net/PlayerMessages.h"
#include "game/object3d/PlayerColours.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/net/NetTypes.h"
#include "platform/net/SystemMessage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace game {

namespace {

namespace pmsg = player_message;
namespace mmsg = maze_message;

constexpr std::uint8_t Type(MessageKind kind)
{
    return static_cast<std::uint8_t>(kind);
}

// How far (in cells, along each axis) the character that asks for a wall change may be from the
// request's cell: its position on the host lags behind its own machine's by a few messages.
constexpr std::uint32_t kRequestReach = 2;
constexpr std::uint16_t kClaimLength = 8;

bool Near(std::uint32_t a, std::uint32_t b, std::uint32_t reach)
{
    return (a > b ? a - b : b - a) <= reach;
}

} // namespace

MazeDispatcher::MazeDispatcher(Maze& maze, MazeMessageActions& actions, Hooks hooks)
    : maze_(maze)
    , actions_(actions)
    , hooks_(std::move(hooks))
{
}

void MazeDispatcher::BeginRun()
{
    left_.fill(false);
    heldClaims_.clear();
}

int MazeDispatcher::FindSlot(std::uint32_t playerId) const
{
    if (playerId == platform::net::kSystemSender)
        return -1;
    const std::uint32_t count = std::min<std::uint32_t>(maze_.players.playerCount, Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < count; ++i)
        if (maze_.players.slots[i].networkId == playerId && !left_[i])
            return static_cast<int>(i);
    return -1;
}

void MazeDispatcher::MarkLeft(std::size_t slot)
{
    if (slot >= left_.size() || left_[slot])
        return;
    left_[slot] = true;
    if (SlotCharacter* character = maze_.players.slots[slot].character)
        actions_.LeaveSession(*character);
}

SlotCharacter* MazeDispatcher::SlotFromMessage(std::uint8_t slot) const
{
    if (slot >= std::min<std::uint32_t>(maze_.players.playerCount, Maze::kMaxSlots) || left_[slot])
        return nullptr;
    return maze_.players.slots[slot].character;
}

bool MazeDispatcher::ValidCell(std::uint32_t cell) const
{
    return cell < maze_.rules.cellCount && cell < Maze::kMaxCells && maze_.Pieces().HasTile(cell);
}

bool MazeDispatcher::FromHost(const GamePacket& packet) const
{
    return packet.GetSenderId() == engine::HostPlayerId;
}

void MazeDispatcher::ProcessGamePacket(GamePacket& packet)
{
    if (maze_.rules.playFlags & Maze::kMazeOver)
        return;
    const PacketHeader header = PacketHeader::Read(packet.Buffer());
    if (header.type < Type(MessageKind::ObjectState) || header.type > Type(MessageKind::TimeSync))
        return;
    const std::optional<MessageKindInfo> kind = FindMessageKind(header.type);
    if (!kind || header.length != kind->length)
        return;
    const int slot = FindSlot(packet.GetSenderId());
    if (slot < 0)
        return;
    if (SlotCharacter* character = maze_.players.slots[static_cast<std::size_t>(slot)].character)
        Handle(packet, header.type, static_cast<std::size_t>(slot), *character);
}

void MazeDispatcher::Handle(GamePacket& packet, std::uint8_t type, std::size_t slot, SlotCharacter& sender)
{
    const bool decoy = packet.Buffer()[1] == pmsg::kFromComputerPlayer;
    switch (static_cast<MessageKind>(type)) {
    case MessageKind::ObjectState:
        actions_.ApplyObjectState(sender, decoy, packet);
        break;
    case MessageKind::TileClaim:
        HandleTileClaim(packet);
        break;
    case MessageKind::CellItemRequest:
        HandleItemRequest(packet, slot, sender);
        break;
    case MessageKind::CellItemGranted:
        HandleItemGranted(packet);
        break;
    case MessageKind::PlayerState:
        actions_.ApplyPlayerState(sender, decoy, packet);
        break;
    case MessageKind::PlayerMotion:
        actions_.ApplyPlayerMotion(sender, decoy, packet);
        break;
    case MessageKind::Push:
    case MessageKind::BuildWall:
    case MessageKind::BreakWall:
        HandleWallChange(packet, type, slot, sender);
        break;
    case MessageKind::CheeseClaim:
        HandleCheeseClaim(packet, slot, sender);
        break;
    case MessageKind::CheeseGranted:
        HandleCheeseGranted(packet);
        break;
    case MessageKind::Pause:
        if (hooks_.pauseToggle)
            hooks_.pauseToggle(packet.GetSenderId());
        break;
    case MessageKind::PowerUpStopped:
        actions_.StopCarriedPowerUp(sender);
        break;
    case MessageKind::TimeSync:
        HandleTimeSync(packet);
        break;
    default:
        // The refusal of a cell item is read by the waiting requester alone.
        break;
    }
}

bool MazeDispatcher::ValidClaim(std::uint32_t cell, std::uint32_t colour) const
{
    if (!ValidCell(cell) || colour >= kPlayerColourCount)
        return false;
    bool playersColour = false;
    maze_.ForEachCharacter(
        [&](std::uint32_t i, SlotCharacter&) { playersColour |= maze_.players.slots[i].colour == colour; });
    return playersColour;
}

void MazeDispatcher::HandleTileClaim(GamePacket& packet)
{
    // Claims go to the host, which relays each in the order it took them; the others take a claim
    // from the host only, so every machine ends with the host's order.
    const bool hosting = engine::HostingFlag != 0;
    const std::uint8_t* message = packet.Buffer();
    const std::uint32_t cell = message[mmsg::kClaimCell];
    const std::uint32_t colour = message[mmsg::kClaimColour];
    if (!ValidClaim(cell, colour))
        return;
    if (!hosting && !FromHost(packet)) {
        if (heldClaims_.size() < Maze::kMaxCells)
            heldClaims_.push_back(
                { packet.GetSenderId(), static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(colour) });
        return;
    }
    maze_.ColourTile(cell, colour);
    if (hosting)
        packet.SendToAll(true);
}

void MazeDispatcher::HandleItemRequest(GamePacket& packet, std::size_t slot, SlotCharacter& sender)
{
    if (!engine::HostingFlag)
        return;
    std::array<std::uint8_t, 8> message {};
    std::memcpy(message.data(), packet.Buffer(), message.size());
    const std::uint32_t cell = message[mmsg::kItemCell];
    if (!ValidCell(cell))
        return;
    const bool granted = actions_.CellHasItem(cell);
    if (granted) {
        actions_.PickUpItem(sender, cell);
        message[mmsg::kItemSlot] = static_cast<std::uint8_t>(slot);
    }
    std::memcpy(packet.Buffer(), message.data(), message.size());
    PacketHeader::WriteTypeAndLength(packet.Buffer(),
        Type(granted ? MessageKind::CellItemGranted : MessageKind::CellItemRefused),
        static_cast<std::uint16_t>(message.size()));
    if (granted)
        packet.SendToAll(true);
    else
        packet.SendTo(packet.GetSenderId(), true);
}

void MazeDispatcher::HandleItemGranted(const GamePacket& packet)
{
    if (!FromHost(packet))
        return;
    const std::uint8_t* message = packet.Buffer();
    const std::uint32_t cell = message[mmsg::kItemCell];
    SlotCharacter* taker = SlotFromMessage(message[mmsg::kItemSlot]);
    if (taker && ValidCell(cell) && actions_.CellHasItem(cell))
        actions_.PickUpItem(*taker, cell);
}

void MazeDispatcher::HandleWallChange(GamePacket& packet, std::uint8_t type, std::size_t slot, SlotCharacter& sender)
{
    std::array<std::uint8_t, pmsg::kRequestLength> message {};
    std::memcpy(message.data(), packet.Buffer(), message.size());
    const std::uint16_t cellWord = platform::LoadLE16(message.data() + pmsg::kRequestCell);
    const std::uint32_t column = cellWord & 0x7Fu;
    const std::uint32_t row = cellWord >> 7 & 0x7Fu;
    const std::uint8_t heading = message[pmsg::kRequestHeading];
    if (column >= maze_.rules.width || row >= maze_.rules.height)
        return;
    const auto change = [&](SlotCharacter& character, bool remote) {
        switch (static_cast<MessageKind>(type)) {
        case MessageKind::Push:
            return actions_.PushWall(column, row, heading, remote);
        case MessageKind::BuildWall:
            return actions_.BuildWall(character, column, row, heading, remote);
        default:
            return actions_.BreakWall(character, column, row, heading, remote);
        }
    };
    if (!engine::HostingFlag) {
        // The host's grant of a change: applied as the change of the player it names. A refusal
        // goes only to its requester, whose own wait reads it.
        SlotCharacter* changer = SlotFromMessage(message[1]);
        if (FromHost(packet) && changer && (message[pmsg::kRequestGranted] & 1))
            change(*changer, true);
        return;
    }
    // A request: its slot byte must be the sender's own, and the sender must stand by the cell.
    if (message[1] != slot)
        return;
    const bool granted = Near(sender.GetColumn(), column, kRequestReach) && Near(sender.GetRow(), row, kRequestReach)
        && change(sender, false);
    message[pmsg::kRequestGranted] = static_cast<std::uint8_t>(
        granted ? message[pmsg::kRequestGranted] | 1u : message[pmsg::kRequestGranted] & ~1u);
    std::memcpy(packet.Buffer(), message.data(), message.size());
    if (granted)
        packet.SendToAll(true);
    else
        packet.SendTo(packet.GetSenderId(), true);
}

void MazeDispatcher::HandleCheeseClaim(GamePacket& packet, std::size_t slot, SlotCharacter& sender)
{
    if (!engine::HostingFlag || !actions_.CanClaimCheese(sender))
        return;
    actions_.GiveCheese(sender);
    std::uint8_t* message = packet.Buffer();
    PacketHeader::WriteTypeAndLength(message, Type(MessageKind::CheeseGranted), pmsg::kCheeseLength);
    message[pmsg::kCheeseSlot] = static_cast<std::uint8_t>(slot);
    packet.SendToAll(true);
}

void MazeDispatcher::HandleCheeseGranted(const GamePacket& packet)
{
    if (!FromHost(packet))
        return;
    if (SlotCharacter* taker = SlotFromMessage(packet.Buffer()[pmsg::kCheeseSlot]))
        actions_.GiveCheese(*taker);
}

void MazeDispatcher::HandleTimeSync(const GamePacket& packet)
{
    // The host's time left; a value past the maze's time limit is no time this maze can have.
    const std::uint32_t hostLeft = packet.GetTimeSyncMilliseconds();
    if (!FromHost(packet) || hostLeft > maze_.rules.timeLimit * 1000u)
        return;
    maze_.clock.Shift(static_cast<std::int32_t>(hostLeft - maze_.clock.SecondsLeft() * 1000u));
}

bool MazeDispatcher::ProcessSystemMessage(GamePacket& packet)
{
    const std::uint8_t* message = packet.Buffer();
    switch (platform::LoadLE32(message)) {
    case platform::net::kSysDestroyPlayer: {
        if (platform::LoadLE32(message + 4) != platform::net::kSysKindPlayer)
            return false;
        const std::uint32_t id = platform::LoadLE32(message + 8);
        const int slot = FindSlot(id);
        if (slot < 0 || id == packet.GetPlayerId())
            return true;
        MarkLeft(static_cast<std::size_t>(slot));
        if (engine::HostingFlag && hooks_.playerLost)
            hooks_.playerLost(std::span(message, kDestroyMessageSize));
        if (id == engine::HostPlayerId && !engine::HostingFlag)
            FollowNewHost(packet);
        return true;
    }
    case platform::net::kSysSessionLost:
        return true;
    case platform::net::kSysHost:
        engine::HostingFlag = 1;
        engine::HostPlayerId = packet.GetPlayerId();
        HostingGame = true;
        if (hooks_.becameHost)
            hooks_.becameHost();
        return false;
    default:
        return false;
    }
}

void MazeDispatcher::FollowNewHost(GamePacket& packet)
{
    // The session's rule: the survivor with the lowest machine number hosts, and a machine's player
    // ids grow with its number.
    std::uint32_t lowest = 0;
    const std::uint32_t count = std::min<std::uint32_t>(maze_.players.playerCount, Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t id = maze_.players.slots[i].networkId;
        if (!left_[i] && id != 0 && (lowest == 0 || id < lowest))
            lowest = id;
    }
    if (lowest == 0)
        return;
    engine::HostPlayerId = lowest;
    // The claims that came before this machine saw the old host leave, in their order: when this
    // machine is the new host, the others' claims to it, which it takes and relays; otherwise the
    // new host's relays.
    const bool newHost = lowest == packet.GetPlayerId();
    for (const HeldClaim& claim : heldClaims_) {
        if ((!newHost && claim.sender != lowest) || !ValidClaim(claim.cell, claim.colour))
            continue;
        maze_.ColourTile(claim.cell, claim.colour);
        if (newHost)
            SendClaim(packet, claim.cell, claim.colour);
    }
    heldClaims_.clear();
    ClaimOwnTilesAgain(packet);
}

void MazeDispatcher::SendClaim(GamePacket& packet, std::uint32_t cell, std::uint32_t colour)
{
    std::uint8_t* message = packet.Buffer();
    std::fill_n(message, kClaimLength, std::uint8_t { 0 });
    PacketHeader { Type(MessageKind::TileClaim), 0, kClaimLength }.Write(message);
    message[mmsg::kClaimCell] = static_cast<std::uint8_t>(cell);
    message[mmsg::kClaimColour] = static_cast<std::uint8_t>(colour);
    if (engine::HostPlayerId == packet.GetPlayerId())
        packet.SendToAll(true);
    else
        packet.SendTo(engine::HostPlayerId, true);
}

void MazeDispatcher::ClaimOwnTilesAgain(GamePacket& packet)
{
    // The claims this machine sent to the old host that it had not relayed yet are lost with it,
    // and its last relays may have reached some machines only. Every machine claims its tiles
    // again: the new host relays them in one order, so every machine ends with the same owners.
    const std::uint32_t colour = maze_.players.Local().colour;
    const std::uint32_t cells = std::min<std::uint32_t>(maze_.rules.cellCount, Maze::kMaxCells);
    for (std::uint32_t cell = 0; cell < cells; ++cell)
        if (maze_.Pieces().HasTile(cell) && maze_.Pieces().GetTileColour(cell) == colour)
            SendClaim(packet, cell, colour);
}

} // namespace game
