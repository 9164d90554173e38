#pragma once

#include "video/display/DisplayBinding.h"

#include <cstdint>

namespace video {

// Bitmap types of GetCurrentBitmap.
namespace currentbitmap {
inline constexpr std::uint32_t k24 = 1; // 3 bytes a pixel: blue, green, red
inline constexpr std::uint32_t kRgb555 = 2; // 2 bytes a pixel
inline constexpr std::uint32_t kNothing = 3;
} // namespace currentbitmap

// Scales the current picture into the caller's buffer of width x height pixels, rows not padded,
// the picture's bottom row first. Of width and height only the low 16 bits count, as signed
// values; sizes of 0 or less answer 0x800F0010, as do a null buffer and an unknown type. The
// buffer must hold width x height pixels. 0x800F001A without a current picture.
std::int32_t GetCurrentBitmap(
    DisplayBinding& binding, std::uint32_t type, std::uint32_t width, std::uint32_t height, std::uint8_t* buffer);

} // namespace video
