/*
 * Builds the system messages queued for the game as flat byte buffers, and reads the short name
 * back out of one. Each maker allocates a zeroed buffer at its final size and stores only the
 * fields that are not zero, so unwritten words keep the zero their layout asks for. The reader
 * checks size, type and offset before it touches the text.
 */
#include "platform/net/SystemMessage.h"

#include "platform/bytes/LittleEndian.h"

#include <algorithm>

namespace platform::net {
namespace {

// The buffer must already hold offset + 4 bytes; nothing here grows it.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    StoreLE32(bytes.data() + offset, value);
}

std::uint32_t Get32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return LoadLE32(bytes.data() + offset);
}

constexpr std::uint32_t kNameRecordSize = 16;

} // namespace

std::vector<std::uint8_t> MakeCreatePlayerMessage(const PlayerInfo& player, std::uint32_t playersNow)
{
    const std::string name = player.name.substr(0, kMaxPlayerName);
    // The zero fill also ends the name: "Ann" makes 48 + 3 + 1 = 52 bytes, with the terminator at
    // 51.
    std::vector<std::uint8_t> bytes(kSysCreatePlayerSize + name.size() + 1, 0);
    Put32(bytes, 0, kSysCreatePlayer);
    Put32(bytes, 4, kSysKindPlayer);
    Put32(bytes, 8, player.id);
    Put32(bytes, 12, playersNow);
    Put32(bytes, 24, kNameRecordSize);
    Put32(bytes, kSysShortNameOffsetField, static_cast<std::uint32_t>(kSysCreatePlayerSize));
    Put32(bytes, 44, player.flags);
    std::copy(name.begin(), name.end(), bytes.begin() + kSysCreatePlayerSize);
    return bytes;
}

std::vector<std::uint8_t> MakeDestroyPlayerMessage(const PlayerInfo& player)
{
    std::vector<std::uint8_t> bytes(kSysDestroyPlayerSize, 0);
    Put32(bytes, 0, kSysDestroyPlayer);
    Put32(bytes, 4, kSysKindPlayer);
    Put32(bytes, 8, player.id);
    Put32(bytes, 28, kNameRecordSize);
    Put32(bytes, 48, player.flags);
    return bytes;
}

std::vector<std::uint8_t> MakeTypeOnlyMessage(std::uint32_t type)
{
    std::vector<std::uint8_t> bytes(4, 0);
    Put32(bytes, 0, type);
    return bytes;
}

std::string ReadShortName(std::span<const std::uint8_t> message)
{
    if (message.size() < kSysCreatePlayerSize || Get32(message, 0) != kSysCreatePlayer)
        return {};
    const std::uint32_t offset = Get32(message, kSysShortNameOffsetField);
    // Offset 0, meaning no name, also falls below 48 and ends here.
    if (offset < kSysCreatePlayerSize || offset >= message.size())
        return {};
    const auto text = message.subspan(offset);
    const auto end = std::find(text.begin(), text.end(), std::uint8_t { 0 });
    // Without a zero byte the text runs to the end of the message, still cut to the limit.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - text.begin()), kMaxPlayerName);
    return std::string(reinterpret_cast<const char*>(text.data()), n);
}

} // namespace platform::net
