/*
 * Converts 16-bit and 32-bit values to and from little-endian bytes by shifting, so no pointer
 * needs alignment.
 */
#pragma once

#include <cstdint>

namespace engine {

// Little-endian values from and into bytes, whatever the host's order.
inline std::uint16_t LoadLE16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t LoadLE32(const std::uint8_t* p)
{
    // The top byte is widened to unsigned before its shift, since 0x80 and above would reach the
    // sign bit of an int. Bytes 78 56 34 12 give 0x12345678.
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t { p[3] } << 24;
}

inline void StoreLE16(std::uint8_t* p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void StoreLE32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace engine
