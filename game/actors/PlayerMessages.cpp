#include "game/actors/PlayerMessages.h"

#include "game/actors/Character.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "game/net/PlayerMessages.h"
#include "platform/bytes/LittleEndian.h"

#include <cstring>

namespace game::player_messages {

namespace {

void WriteCommon(std::uint8_t* message, MessageKind kind, const Character& character)
{
    std::memset(message, 0, player_message::kLength);
    // Only the computer player's class is flagged: in a network game that is a spool's decoy, whose
    // messages the receivers apply to the decoy. A program-driven player is its machine's player.
    const std::uint8_t computer
        = character.GetClassId() == Character::kComputerPlayerClass ? player_message::kFromComputerPlayer : 0;
    PacketHeader { static_cast<std::uint8_t>(kind), computer, player_message::kLength }.Write(message);
    for (std::size_t i = 0; i < 3; ++i)
        std::memcpy(message + player_message::kPositionX + 4 * i, &character.position[i], 4);
    for (std::size_t i = 0; i < 3; ++i)
        message[player_message::kAngles + i] = character.angles[i];
}

} // namespace

void BuildState(GamePacket& packet, const Character& character, std::uint8_t button, bool down)
{
    std::uint8_t* message = packet.Buffer();
    WriteCommon(message, MessageKind::PlayerState, character);
    message[player_message::kButton] = button;
    message[player_message::kBit] = down ? 1 : 0;
}

void BuildMotion(GamePacket& packet, const Character& character, std::uint32_t direction, bool held)
{
    std::uint8_t* message = packet.Buffer();
    WriteCommon(message, MessageKind::PlayerMotion, character);
    platform::StoreLE32(message + player_message::kMotionCode, direction & 7);
    message[player_message::kBit] = held ? 1 : 0;
}

} // namespace game::player_messages
