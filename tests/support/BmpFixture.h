#pragma once

#include "platform/draw/Palette.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Encodes a bitmap file without the readers' code: a 14-byte file header, a 40-byte information
// header, the colour table and the rows padded to 4 bytes. `pixels` go top row first: indexes
// for 4 and 8 bits, raw 5-5-5 values for 16 bits, 0xRRGGBB for 24 bits. `topDown` stores a
// negative height and the top row first.
std::vector<std::uint8_t> EncodeBmp(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
    const std::vector<platform::PaletteEntry>& colours, const std::vector<std::uint32_t>& pixels, bool topDown = false);

// A 24-bit bitmap file whose pixel (x, y) has the colour 0xRRGGBB that `colour` gives.
std::string Bmp24(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(int, int)>& colour);

inline std::string AsText(const std::vector<std::uint8_t>& bytes)
{
    return { bytes.begin(), bytes.end() };
}

} // namespace testsupport
