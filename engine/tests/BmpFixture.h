#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine::test {

// A 24-bit BMP whose pixel (x, y) has the colour 0xRRGGBB given by the function.
inline std::string Bmp(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(int, int)>& colour)
{
    const std::uint32_t row = (width * 3 + 3) & ~3u;
    std::string bmp = "BM";
    auto put32 = [&bmp](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&bmp](std::uint16_t v) {
        bmp += static_cast<char>(v & 0xFF);
        bmp += static_cast<char>(v >> 8);
    };
    put32(54 + row * height);
    put32(0);
    put32(54);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(24);
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (std::uint32_t line = 0; line < height; ++line) {
        std::string bytes(row, '\0');
        const int y = static_cast<int>(height - 1 - line);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t c = colour(static_cast<int>(x), y);
            bytes[x * 3] = static_cast<char>(c & 0xFF);
            bytes[x * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
            bytes[x * 3 + 2] = static_cast<char>(c >> 16);
        }
        bmp += bytes;
    }
    return bmp;
}

} // namespace engine::test
