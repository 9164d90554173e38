#pragma once

#include "engine/net/Packet.h"

#include <array>
#include <cstdint>

namespace game {

// The one packet that carries every game message, in the lobby and during a maze run. It owns the
// message buffer: a writer builds its message in place there and sends it, a receiver takes the
// next message into the same buffer, so a handler reads every field it needs before it writes.
class GamePacket : public engine::Packet {
public:
    static constexpr std::size_t kBufferSize = 3000;
    static constexpr std::uint16_t kPauseLength = 4;
    static constexpr std::uint16_t kTimeSyncLength = 8;
    static constexpr std::uint16_t kPowerUpStopLength = 4;

    GamePacket();
    GamePacket(const GamePacket&) = delete;
    GamePacket& operator=(const GamePacket&) = delete;

    std::uint8_t* Buffer() { return buffer_.data(); }
    const std::uint8_t* Buffer() const { return buffer_.data(); }

    // The pause toggle: a header-only message.
    void BuildPause();
    // A step of the sender's carried power-up that every machine repeats: a header-only message.
    void BuildPowerUpStop();
    // The host's time left in milliseconds, for the others' clocks to follow.
    void BuildTimeSync(std::uint32_t millisecondsLeft);
    std::uint32_t GetTimeSyncMilliseconds() const;

private:
    std::array<std::uint8_t, kBufferSize> buffer_ {};
};

// The program's game packet, built before the application object.
extern GamePacket TheGamePacket;

} // namespace game
