/*
 * Builds small uncompressed BMP images in memory for tests, with 24, 16 or 8 bits a pixel. The
 * builders share one course: file header, 40-byte info header, a colour table for 8 bits, then the
 * rows from the bottom up, padded to four bytes. Callers describe the picture by a function of x
 * and y with y = 0 at the top. The order of the put calls is the file layout, so none may be
 * moved.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {

// A 24-bit BMP whose pixel (x, y) has the colour 0xRRGGBB given by the function.
inline std::string Bmp(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(int, int)>& colour)
{
    // Rows are rounded up to a multiple of four: a width of 5 needs 15 bytes and gets 16.
    const std::uint32_t row = (width * 3 + 3) & ~3u;
    std::string bmp = "BM";
    // Appends the low byte first by shifting, so the result does not depend on the byte order of
    // the machine.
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
    // Pixels start at 54, which is the 14-byte file header and the 40-byte info header.
    put32(54);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(24);
    // These 24 zero bytes complete the info header; the first four are the compression field,
    // where 0 means plain pixels.
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (std::uint32_t line = 0; line < height; ++line) {
        std::string bytes(row, '\0');
        const int y = static_cast<int>(height - 1 - line);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t c = colour(static_cast<int>(x), y);
            // The file wants blue, green, red. The cast on the red byte drops anything above
            // 0xRRGGBB.
            bytes[x * 3] = static_cast<char>(c & 0xFF);
            bytes[x * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
            bytes[x * 3 + 2] = static_cast<char>(c >> 16);
        }
        bmp += bytes;
    }
    return bmp;
}

// A 16-bit BMP (5 bits a channel) whose pixel (x, y) has the colour 0xRRGGBB given by the function,
// cut to 5 bits a channel.
inline std::string Bmp16(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(int, int)>& colour)
{
    const std::uint32_t row = (width * 2 + 3) & ~3u;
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
    put16(16);
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (std::uint32_t line = 0; line < height; ++line) {
        std::string bytes(row, '\0');
        const int y = static_cast<int>(height - 1 - line);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t c = colour(static_cast<int>(x), y);
            // Keeps the top five bits of each channel, red in bits 14 to 10, green in 9 to 5, blue
            // in 4 to 0. 0xFF8040 gives 31, 16 and 8, packed as 0x7E08. The lower three bits are
            // lost, so compare against colours cut the same way.
            const auto pixel = static_cast<std::uint16_t>((c >> 19 & 0x1F) << 10 | (c >> 11 & 0x1F) << 5 | (c >> 3 & 0x1F));
            bytes[x * 2] = static_cast<char>(pixel & 0xFF);
            bytes[x * 2 + 1] = static_cast<char>(pixel >> 8);
        }
        bmp += bytes;
    }
    return bmp;
}

// An 8-bit BMP with a colour table of `colours` entries (0xRRGGBB) whose pixel (x, y) has the
// index given by the function.
inline std::string Bmp8(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& colours,
    const std::function<std::uint8_t(int, int)>& index)
{
    const std::uint32_t row = (width + 3) & ~3u;
    // A table entry takes four bytes. The table lies between headers and pixels, so 256 colours
    // move the pixel start from 54 to 1078.
    const auto table = static_cast<std::uint32_t>(colours.size() * 4);
    std::string bmp = "BM";
    auto put32 = [&bmp](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&bmp](std::uint16_t v) {
        bmp += static_cast<char>(v & 0xFF);
        bmp += static_cast<char>(v >> 8);
    };
    put32(54 + table + row * height);
    put32(0);
    put32(54 + table);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(8);
    put32(0);
    put32(row * height);
    put32(2835);
    put32(2835);
    // The number of table entries must be written out when there are fewer than 256, because 0
    // here means a full table.
    put32(static_cast<std::uint32_t>(colours.size()));
    put32(0);
    for (const std::uint32_t c : colours)
        put32(c & 0xFFFFFF); // blue, green, red, 0 in the file's byte order
    // Indices are written as they come, without a check against the table, so the function should
    // stay below colours.size().
    for (std::uint32_t line = 0; line < height; ++line) {
        std::string bytes(row, '\0');
        const int y = static_cast<int>(height - 1 - line);
        for (std::uint32_t x = 0; x < width; ++x)
            bytes[x] = static_cast<char>(index(static_cast<int>(x), y));
        bmp += bytes;
    }
    return bmp;
}

} // namespace engine::test
