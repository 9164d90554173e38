#pragma once

#include "platform/draw/Surface.h"

#include <cstdint>

namespace platform::gdi {

// A rectangle by its top-left corner and size, in pixels.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Pixels a device context draws into: the top row first, rows pitch bytes apart.
struct PixelTarget {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format;
};

// What the clip box of a device context is: nothing visible, one rectangle, or several pieces
// (a partly covered window).
enum class RegionKind : std::uint8_t { Null, Simple, Complex };

} // namespace platform::gdi
