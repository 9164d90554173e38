/*
 * Converts between 8-bit colour channels and raw pixel values, guided by a format's channel masks
 * or by a palette. PackRgb and UnpackPixel treat each channel on its own, taking its position from
 * the mask's lowest set bit and its width from the number of set bits, so a mask must be one
 * unbroken run of bits.
 */
#include "platform/draw/PixelConvert.h"

#include <bit>

namespace platform {

namespace {

std::uint32_t PackChannel(std::uint8_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    // For the green mask 0x7E0, 6 bits wide from bit 5, 200 becomes 200 >> 2 = 50, stored as 50 <<
    // 5 = 0x640.
    const std::uint32_t top = width >= 8 ? std::uint32_t { value } << (width - 8) : value >> (8 - width);
    return (top << shift) & mask;
}

std::uint8_t UnpackChannel(std::uint32_t pixel, std::uint32_t mask)
{
    // A mask of 0 must leave here: its width of 0 would keep the filling loop below from ending.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    std::uint32_t value = (pixel & mask) >> shift;
    if (width >= 8)
        return static_cast<std::uint8_t>(value >> (width - 8));
    std::uint32_t wide = 0;
    for (int filled = 0; filled < 8; filled += width)
        wide = (wide << width) | value;
    // Drops what was filled beyond 8 bits: a 5-bit 16 repeated is 528 in 10 bits, and 528 >> 2 =
    // 132.
    const int extra = ((8 + width - 1) / width) * width - 8;
    return static_cast<std::uint8_t>(wide >> extra);
}

} // namespace

std::uint32_t PackRgb(const PixelFormat& format, Rgb colour)
{
    if (format.Palettised())
        return 0;
    return PackChannel(colour.red, format.redMask) | PackChannel(colour.green, format.greenMask)
        | PackChannel(colour.blue, format.blueMask);
}

Rgb UnpackPixel(const PixelFormat& format, std::uint32_t pixel, const Palette* palette)
{
    if (format.Palettised()) {
        if (!palette)
            return {};
        const PaletteEntry& e = palette->entries[pixel & 0xFF];
        return { e.red, e.green, e.blue };
    }
    return { UnpackChannel(pixel, format.redMask), UnpackChannel(pixel, format.greenMask),
        UnpackChannel(pixel, format.blueMask) };
}

std::uint8_t NearestPaletteIndex(const Palette& palette, Rgb colour)
{
    std::uint32_t best = 0;
    std::uint32_t bestDistance = UINT32_MAX;
    for (std::uint32_t i = 0; i < palette.entries.size(); ++i) {
        const PaletteEntry& e = palette.entries[i];
        const int dr = int { e.red } - colour.red;
        const int dg = int { e.green } - colour.green;
        const int db = int { e.blue } - colour.blue;
        const auto distance = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
        // Distances reach at most 3 * 255 * 255 = 195075, so the first entry always replaces the
        // starting value.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::optional<std::uint32_t> PixelFormatCode(const PixelFormat& format)
{
    switch (format.bitsPerPixel) {
    case 8:
        return 0;
    case 16:
        // Only the green mask is tested, so every other 16-bit format gets code 1.
        return format.greenMask == 0x7E0 ? 2u : 1u;
    case 24:
        return 3;
    default:
        return std::nullopt;
    }
}

} // namespace platform
