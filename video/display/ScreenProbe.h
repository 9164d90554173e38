#pragma once

#include "platform/draw/Surface.h"

#include <cstdint>
#include <span>

namespace video {

// What the screen probe finds.
namespace screenformat {
inline constexpr int kUnknown = 0;
inline constexpr int kPalette = 1;
inline constexpr int kRgb555 = 2;
inline constexpr int kBgr24 = 3; // bytes blue, green, red
inline constexpr int kXrgb32 = 4; // red in bits 16..23
inline constexpr int kRgb565 = 6;
inline constexpr int kRgb24 = 7; // bytes red, green, blue, or any 24-bit screen
inline constexpr int kXbgr32 = 8; // red in the low byte, or any 32-bit screen
} // namespace screenformat

// Classifies the first bytes of a 20-pixel row compatible with the screen after black, red,
// green, blue and white were drawn into pixels 0..4. When no pattern matches, the desktop's bits
// per pixel decide, with fiveGreenBits telling RGB555 from RGB565 (0 bits: no desktop context).
int ClassifyScreenProbe(std::span<const std::uint8_t> bits, bool fiveGreenBits, int desktopBitsPerPixel);

// Probes a screen of the given pixel format by drawing into a compatible 20 x 1 bitmap: finds
// how many green bits a pixel keeps, draws the five colours and classifies the bytes.
int ProbeScreenFormat(const platform::PixelFormat& screen);

} // namespace video
