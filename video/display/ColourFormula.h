#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The YCbCr to 16-bit pixel formula behind the colour table. The movie library computes its table
// with it when no colour-table library is present, and the build's table packer encodes the same
// values into the colour-table libraries, so the two can never disagree.
namespace video {

enum class PixelFormat16 : std::uint8_t { Rgb565 = 0, Rgb555 = 1 };

// Entries in the table: 64 Cr steps, 64 Cb steps, 256 luma values; Cr slowest, luma fastest.
inline constexpr std::size_t kColourTableEntries = 64 * 64 * 256;

// The index of the entry for a luma value and chroma values taken at their multiple of 4 below.
constexpr std::size_t ColourTableIndex(unsigned cr, unsigned cb, unsigned y)
{
    return ((static_cast<std::size_t>(cr >> 2) * 64) + (cb >> 2)) * 256 + y;
}

// The pixel for luma y and chroma cb, cr (used as given, not rounded): double-precision
// conversion, rounding to the pixel's field widths, then small corrections that spread the
// luminance error over the channels.
std::uint16_t ComputeColourEntry(PixelFormat16 format, int cr, int cb, int y);

// Fills all kColourTableEntries entries in index order.
void ComputeColourTable(PixelFormat16 format, std::span<std::uint16_t, kColourTableEntries> table);

} // namespace video
