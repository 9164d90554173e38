#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace video {

// Chroma rounded to the nearest table step, ties upward, capped at the last step: (c + 2) >> 2,
// at most 63. Folded into two tables of entry offsets, so a lookup is two loads and an addition.
constexpr unsigned RoundChroma(unsigned c)
{
    return (c + 2) >> 2 > 63 ? 63 : (c + 2) >> 2;
}

namespace detail {
constexpr std::array<std::uint32_t, 256> MakeOffsets(std::uint32_t scale)
{
    std::array<std::uint32_t, 256> offsets {};
    for (unsigned c = 0; c < 256; ++c)
        offsets[c] = RoundChroma(c) * scale;
    return offsets;
}
} // namespace detail

inline constexpr std::array<std::uint32_t, 256> kCrRowOffset = detail::MakeOffsets(64 * 256);
inline constexpr std::array<std::uint32_t, 256> kCbRowOffset = detail::MakeOffsets(256);

// The 256 pixels (one per luma value) of the table for a chroma pair.
inline const std::uint16_t* ColourRow(const std::uint16_t* table, std::uint8_t cb, std::uint8_t cr)
{
    return table + kCrRowOffset[cr] + kCbRowOffset[cb];
}

} // namespace video
