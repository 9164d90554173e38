#pragma once

#include "platform/draw/Palette.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <vector>

namespace platform {

// A picture as shown on the monitor: bytes red, green, blue, top row first, no padding.
struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

// The colours of a surface (palettised pixels through the palette, black without one). Answers
// the surface's lock result; the image is then empty.
[[nodiscard]] std::uint32_t CaptureRgb(Surface& surface, const Palette* palette, RgbImage& image);
// The colours of a memory surface's pixels as they are, through its own palette; the caller keeps
// others from drawing meanwhile. kInvalidPixelFormat (and an empty image) for a format of more
// than three bytes.
[[nodiscard]] std::uint32_t CopyRgb(const MemorySurface& surface, RgbImage& image);

} // namespace platform
