#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Little-endian fields of the file formats (bitmaps, waves, binary data, saved games, indexes),
// read from and written into bytes whatever the host's order. Callers check the length first.
constexpr std::uint16_t LoadLE16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uint32_t LoadLE32(const std::uint8_t* p)
{
    return std::uint32_t { p[0] } | std::uint32_t { p[1] } << 8 | std::uint32_t { p[2] } << 16
        | std::uint32_t { p[3] } << 24;
}

constexpr void StoreLE16(std::uint8_t* p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void StoreLE32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void AppendLE16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendLE32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    AppendLE16(out, static_cast<std::uint16_t>(value));
    AppendLE16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace platform
