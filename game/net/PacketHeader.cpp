/*
 * Moves the header between its struct and the first four bytes of a message.
 */
#include "game/net/PacketHeader.h"

#include "platform/bytes/LittleEndian.h"

namespace game {

PacketHeader PacketHeader::Read(const std::uint8_t* message)
{
    return FromWord(platform::LoadLE32(message));
}

void PacketHeader::Write(std::uint8_t* message) const
{
    platform::StoreLE32(message, ToWord());
}

void PacketHeader::WriteTypeAndLength(std::uint8_t* message, std::uint8_t type, std::uint16_t length)
{
    message[0] = type;
    // Bytes 2 and 3 are the word's bits 16-31, matching Write: 599 is stored as 0x57, 0x02.
    platform::StoreLE16(message + 2, length);
}

} // namespace game
