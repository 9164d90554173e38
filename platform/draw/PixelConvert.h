#pragma once

#include "platform/draw/Palette.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <optional>

namespace platform {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The raw pixel value of a colour in a 16- or 24-bit format: each channel keeps its top bits.
// Palettised formats have no such value (0); use NearestPaletteIndex.
std::uint32_t PackRgb(const PixelFormat& format, Rgb colour);

// The colour of a raw pixel value. Channels narrower than 8 bits are widened by repeating their
// top bits, so that full intensity stays full (31 -> 255). A palettised value is looked up in
// the palette (black without one).
Rgb UnpackPixel(const PixelFormat& format, std::uint32_t pixel, const Palette* palette);

// The palette index whose colour is nearest (squared distance; the lowest index wins a tie).
std::uint8_t NearestPaletteIndex(const Palette& palette, Rgb colour);

// The display's pixel-format code: 0 palettised 8-bit, 1 RGB555, 2 RGB565 (green mask 0x7E0),
// 3 24-bit RGB; none for any other depth.
std::optional<std::uint32_t> PixelFormatCode(const PixelFormat& format);

// Reads and writes one pixel of 1, 2 or 3 bytes, little-endian, at p.
inline std::uint32_t ReadPixel(const std::uint8_t* p, std::uint32_t bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1:
        return p[0];
    case 2:
        return p[0] | std::uint32_t { p[1] } << 8;
    default:
        return p[0] | std::uint32_t { p[1] } << 8 | std::uint32_t { p[2] } << 16;
    }
}

inline void WritePixel(std::uint8_t* p, std::uint32_t bytesPerPixel, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    if (bytesPerPixel >= 2)
        p[1] = static_cast<std::uint8_t>(value >> 8);
    if (bytesPerPixel >= 3)
        p[2] = static_cast<std::uint8_t>(value >> 16);
}

} // namespace platform
