#pragma once

#include <cstdint>

namespace game {

// The first 32-bit word of every game message, little-endian: the kind in bits 0-7, a byte whose
// meaning depends on the kind in bits 8-15 and the total length (header included) in bits 16-31.
struct PacketHeader {
    static constexpr std::uint16_t kSize = 4;

    std::uint8_t type = 0;
    std::uint8_t flag = 0;
    std::uint16_t length = 0;

    static PacketHeader FromWord(std::uint32_t word)
    {
        return { static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint16_t>(word >> 16) };
    }
    std::uint32_t ToWord() const { return type | std::uint32_t { flag } << 8 | std::uint32_t { length } << 16; }

    // The header at the start of a message, and the header written there.
    static PacketHeader Read(const std::uint8_t* message);
    void Write(std::uint8_t* message) const;
    // Only the type byte and the length; the flag byte keeps what the buffer held.
    static void WriteTypeAndLength(std::uint8_t* message, std::uint8_t type, std::uint16_t length);

    bool operator==(const PacketHeader&) const = default;
};

} // namespace game
