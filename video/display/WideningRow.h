#pragma once

#include "video/display/ColourLookup.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace video {

inline void Store16(std::uint8_t* at, std::uint16_t pixel)
{
    std::memcpy(at, &pixel, sizeof pixel);
}

// Widens count luma samples of one row to 2 * count pixels: sample i gives the pixel of the
// average of the previous sample and itself, then its own pixel, both with the chroma of its
// 2 x 2 block (chroma column i / 2). prev is the sample before the first. scale(l, column) maps
// a luma value for output column `column` to the table index (the spot light dims it).
template <typename Scale>
inline void WidenRow(const std::uint16_t* table, const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
    int count, int prev, std::uint8_t* out, Scale scale)
{
    // Pixels are stored in pairs as little-endian words, the left pixel in the low half.
    static_assert(std::endian::native == std::endian::little);
    int i = 0;
    // Two samples share one chroma pair: four pixels, stored at once.
    for (; i + 1 < count; i += 2) {
        const std::uint16_t* row = ColourRow(table, cb[i / 2], cr[i / 2]);
        const int a = y[i];
        const int b = y[i + 1];
        const std::uint64_t pixels = std::uint64_t { row[scale((prev + a) >> 1, 2 * i)] }
            | std::uint64_t { row[scale(a, 2 * i + 1)] } << 16
            | std::uint64_t { row[scale((a + b) >> 1, 2 * i + 2)] } << 32
            | std::uint64_t { row[scale(b, 2 * i + 3)] } << 48;
        std::memcpy(out + 4 * i, &pixels, sizeof pixels);
        prev = b;
    }
    if (i < count) {
        const std::uint16_t* row = ColourRow(table, cb[i / 2], cr[i / 2]);
        const int l = y[i];
        Store16(out + 4 * i, row[scale((prev + l) >> 1, 2 * i)]);
        Store16(out + 4 * i + 2, row[scale(l, 2 * i + 1)]);
    }
}

inline int Unscaled(int l, int)
{
    return l;
}

} // namespace video
