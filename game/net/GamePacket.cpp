/*
 * Holds the shared game packet and the network globals, and builds the messages that need no more
 * than a header and one number. Each builder overwrites the start of the one buffer, so a message
 * must be sent before the next is built.
 */
#include "game/net/GamePacket.h"

#include "engine/core/GlobalState.h"
#include "game/net/GameNetwork.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "platform/bytes/LittleEndian.h"

namespace game {

GamePacket TheGamePacket;
bool NetworkedGame = false;
std::function<void(GamePacket&)> DispatchGamePacket;

namespace {
// Definitions in one file initialise in order, so the packet is constructed before it is
// registered here.
[[maybe_unused]] const bool kGamePacketRegistered = engine::globals::RegisterObject("TheGamePacket", TheGamePacket);
[[maybe_unused]] const bool kNetworkedGameRegistered = engine::globals::RegisterValue("NetworkedGame", NetworkedGame);
[[maybe_unused]] const bool kDispatchRegistered
    = engine::globals::Register({ "DispatchGamePacket" }, [] { DispatchGamePacket = nullptr; });
} // namespace

GamePacket::GamePacket()
{
    SetBuffer(buffer_.data(), buffer_.size());
}

void GamePacket::BuildPause()
{
    PacketHeader::WriteTypeAndLength(buffer_.data(), static_cast<std::uint8_t>(MessageKind::Pause), kPauseLength);
}

void GamePacket::BuildPowerUpStop()
{
    // Writes the whole header word, which sets the flag byte to 0; the pause and time messages
    // leave that byte alone.
    PacketHeader { static_cast<std::uint8_t>(MessageKind::PowerUpStopped), 0, kPowerUpStopLength }.Write(
        buffer_.data());
}

void GamePacket::BuildTimeSync(std::uint32_t millisecondsLeft)
{
    PacketHeader::WriteTypeAndLength(buffer_.data(), static_cast<std::uint8_t>(MessageKind::TimeSync), kTimeSyncLength);
    platform::StoreLE32(buffer_.data() + PacketHeader::kSize, millisecondsLeft);
}

std::uint32_t GamePacket::GetTimeSyncMilliseconds() const
{
    // Checks no type, so the value means something only while the buffer holds a time message.
    return platform::LoadLE32(buffer_.data() + PacketHeader::kSize);
}

} // namespace game
