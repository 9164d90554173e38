#pragma once

#include <cstdint>

namespace video {

// A 32-bit big-endian word at `bytes` (start codes are 00 00 01 xx); the caller has checked that
// four bytes are there.
inline std::uint32_t ReadStartCode(const std::uint8_t* bytes)
{
    return std::uint32_t { bytes[0] } << 24 | std::uint32_t { bytes[1] } << 16 | std::uint32_t { bytes[2] } << 8
        | bytes[3];
}

inline void WriteStartCode(std::uint8_t* bytes, std::uint32_t code)
{
    bytes[0] = static_cast<std::uint8_t>(code >> 24);
    bytes[1] = static_cast<std::uint8_t>(code >> 16);
    bytes[2] = static_cast<std::uint8_t>(code >> 8);
    bytes[3] = static_cast<std::uint8_t>(code);
}

} // namespace video
