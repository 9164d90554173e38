#include "game/actors/PlayerMessages.h"

#include "game/actors/Character.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "platform/bytes/LittleEndian.h"

#include <cstring>

namespace game::player_messages {

namespace {

void WriteCommon(std::uint8_t* message, MessageKind kind, const Character& character)
{
    std::memset(message, 0, kLength);
    const std::uint8_t computer = character.IsComputerPlayer() ? 1 : 0;
    PacketHeader { static_cast<std::uint8_t>(kind), computer, kLength }.Write(message);
    for (std::size_t i = 0; i < 3; ++i)
        std::memcpy(message + 14 + 4 * i, &character.position[i], 4);
    for (std::size_t i = 0; i < 3; ++i)
        message[26 + i] = character.angles[i];
}

} // namespace

void BuildState(GamePacket& packet, const Character& character, std::uint8_t button, bool down)
{
    std::uint8_t* message = packet.Buffer();
    WriteCommon(message, MessageKind::PlayerState, character);
    message[4] = button;
    message[9] = down ? 1 : 0;
}

void BuildMotion(GamePacket& packet, const Character& character, std::uint32_t direction, bool held)
{
    std::uint8_t* message = packet.Buffer();
    WriteCommon(message, MessageKind::PlayerMotion, character);
    platform::StoreLE32(message + 5, direction & 7);
    message[9] = held ? 1 : 0;
}

} // namespace game::player_messages
