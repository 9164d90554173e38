/*
 * Writes the two launch messages in place, taking their lengths from the message kind table.
 */
#include "game/net/LaunchMessages.h"

#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"

#include <algorithm>
#include <cstring>

namespace game::launch_message {

namespace {

void WriteHeader(std::uint8_t* buffer, MessageKind kind)
{
    // The lookup result is used unchecked, so a kind passed here must have a row in the table.
    PacketHeader::WriteTypeAndLength(
        buffer, static_cast<std::uint8_t>(kind), FindMessageKind(static_cast<std::uint8_t>(kind))->length);
}

} // namespace

void WriteLaunch(std::uint8_t* buffer)
{
    WriteHeader(buffer, MessageKind::Launch);
}

void WriteRequestToLaunch(std::uint8_t* buffer, const char* name)
{
    WriteHeader(buffer, MessageKind::RequestToLaunch);
    if (!name)
        return;
    // A 15-character name is cut to 11 and the memset then writes the one remaining zero, so the
    // field is terminated.
    const std::size_t n = std::min(std::strlen(name), kNameField - 1);
    std::memcpy(buffer + kNameAt, name, n);
    std::memset(buffer + kNameAt + n, 0, kNameField - n);
}

} // namespace game::launch_message
