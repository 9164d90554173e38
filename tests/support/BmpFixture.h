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

// A 16-bit bitmap file (5 bits a channel) whose pixel (x, y) has the colour 0xRRGGBB that
// `colour` gives, cut to 5 bits a channel.
inline std::string Bmp16(
    std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(int, int)>& colour)
{
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t c = colour(static_cast<int>(x), static_cast<int>(y));
            pixels.push_back((c >> 19 & 0x1F) << 10 | (c >> 11 & 0x1F) << 5 | (c >> 3 & 0x1F));
        }
    return AsText(EncodeBmp(width, height, 16, {}, pixels));
}

// An 8-bit bitmap file with the colour table `colours` (0xRRGGBB) whose pixel (x, y) has the index
// that `index` gives.
inline std::string Bmp8(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& colours,
    const std::function<std::uint8_t(int, int)>& index)
{
    std::vector<platform::PaletteEntry> table;
    for (const std::uint32_t c : colours)
        table.push_back(
            { static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c), 0 });
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            pixels.push_back(index(static_cast<int>(x), static_cast<int>(y)));
    return AsText(EncodeBmp(width, height, 8, table, pixels));
}

} // namespace testsupport
