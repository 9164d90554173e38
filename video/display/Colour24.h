#pragma once

#include <cstdint>

namespace video {

// The 24-bit conversion, in integer steps of 1/64 with full-precision chroma.
struct Bgr {
    std::uint8_t blue, green, red;
};

Bgr ConvertPixel24(std::uint8_t y, std::uint8_t cb, std::uint8_t cr);

} // namespace video
