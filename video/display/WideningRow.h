#pragma once

#include "video/display/ColourLookup.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace video {

inline void Store16(std::uint8_t* at, std::uint16_t pixel)
{
    std::memcpy(at, &pixel, sizeof pixel);
}

// Four pixels from two luma samples a, b (the first's left neighbour prev) over one chroma pair:
// the average of prev and a, a, the average of a and b, b; stored as little-endian words, the
// left pixel in the low half.
template <typename Scale>
inline std::uint64_t WidenedFour(const std::uint16_t* row, int prev, int a, int b, int column, Scale scale)
{
    return std::uint64_t { row[scale((prev + a) >> 1, column)] } | std::uint64_t { row[scale(a, column + 1)] } << 16
        | std::uint64_t { row[scale((a + b) >> 1, column + 2)] } << 32
        | std::uint64_t { row[scale(b, column + 3)] } << 48;
}

// Widens the two luma rows of a row pair, count samples each, to 2 * count pixels per row: sample
// i gives the pixel of the average of the previous sample and itself, then its own pixel, both
// with the chroma of its 2 x 2 block (chroma column i / 2). prev[r] is the sample before row r's
// first. Both rows are widened together, so each chroma pair's table row (256 of the 2 MB table's
// entries) is fetched once for the four samples over it. scale(l, r, column) maps a luma value of
// row r for output column `column` to the table index (the spot light dims it). A twin offset other
// than 0 stores each output row a second time that many bytes further on (the repeated row of a
// doubled picture), from the same registers rather than by copying the row afterwards.
template <typename Scale>
inline void WidenRowPair(const std::uint16_t* table, const std::uint8_t* const y[2], const int prev[2],
    const std::uint8_t* cb, const std::uint8_t* cr, int count, std::uint8_t* const out[2], Scale scale,
    std::ptrdiff_t twin = 0)
{
    static_assert(std::endian::native == std::endian::little);
    const std::uint8_t* top = y[0];
    const std::uint8_t* bottom = y[1];
    const auto topScale = [&](int l, int column) { return scale(l, 0, column); };
    const auto bottomScale = [&](int l, int column) { return scale(l, 1, column); };
    int topBefore = prev[0];
    int bottomBefore = prev[1];
    int i = 0;
    // Two samples of each row share one chroma pair: four pixels per row, stored at once.
    for (; i + 1 < count; i += 2) {
        const std::uint16_t* row = ColourRow(table, cb[i / 2], cr[i / 2]);
        const std::uint64_t topPixels = WidenedFour(row, topBefore, top[i], top[i + 1], 2 * i, topScale);
        const std::uint64_t bottomPixels = WidenedFour(row, bottomBefore, bottom[i], bottom[i + 1], 2 * i, bottomScale);
        std::memcpy(out[0] + 4 * i, &topPixels, sizeof topPixels);
        std::memcpy(out[1] + 4 * i, &bottomPixels, sizeof bottomPixels);
        if (twin != 0) {
            std::memcpy(out[0] + twin + 4 * i, &topPixels, sizeof topPixels);
            std::memcpy(out[1] + twin + 4 * i, &bottomPixels, sizeof bottomPixels);
        }
        topBefore = top[i + 1];
        bottomBefore = bottom[i + 1];
    }
    if (i < count) {
        const std::uint16_t* row = ColourRow(table, cb[i / 2], cr[i / 2]);
        const int before[2] = { topBefore, bottomBefore };
        for (int r = 0; r < 2; ++r) {
            const int l = y[r][i];
            const std::uint16_t pixels[2] = { row[scale((before[r] + l) >> 1, r, 2 * i)], row[scale(l, r, 2 * i + 1)] };
            std::memcpy(out[r] + 4 * i, pixels, sizeof pixels);
            if (twin != 0)
                std::memcpy(out[r] + twin + 4 * i, pixels, sizeof pixels);
        }
    }
}

inline int Unscaled(int l, int, int)
{
    return l;
}

} // namespace video
