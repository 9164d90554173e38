/*
 * Builds bitmap files in memory for tests: headers, optional colour table, then padded rows. The
 * callers' pixels go top row first whatever the stored order, and the colour callback of the
 * 24-bit helper is turned into such a list before encoding.
 */
#include "tests/support/BmpFixture.h"

#include "platform/bytes/LittleEndian.h"

namespace testsupport {

using platform::AppendLE16;
using platform::AppendLE32;

std::vector<std::uint8_t> EncodeBmp(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
    const std::vector<platform::PaletteEntry>& colours, const std::vector<std::uint32_t>& pixels, bool topDown)
{
    constexpr std::uint32_t kHeaders = 54;
    constexpr std::uint32_t kPixelsPerMetre = 2835;
    // Rows are rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, so 12 bytes.
    const std::uint32_t stride = (width * bitsPerPixel + 31) / 32 * 4;
    const auto tableSize = static_cast<std::uint32_t>(colours.size()) * 4;
    std::vector<std::uint8_t> out { 'B', 'M' };
    AppendLE32(out, kHeaders + tableSize + stride * height);
    AppendLE32(out, 0);
    // The pixel data starts right behind the colour table, so this offset must grow with it, by 4
    // bytes an entry.
    AppendLE32(out, kHeaders + tableSize);
    AppendLE32(out, 40);
    AppendLE32(out, width);
    // A negative height tells readers that the top row comes first; it is stored as its two's
    // complement.
    AppendLE32(out, topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)) : height);
    AppendLE16(out, 1);
    AppendLE16(out, static_cast<std::uint16_t>(bitsPerPixel));
    AppendLE32(out, 0);
    AppendLE32(out, stride * height);
    AppendLE32(out, kPixelsPerMetre);
    AppendLE32(out, kPixelsPerMetre);
    AppendLE32(out, static_cast<std::uint32_t>(colours.size()));
    AppendLE32(out, 0);
    for (const platform::PaletteEntry& c : colours)
        out.insert(out.end(), { c.blue, c.green, c.red, 0 });
    for (std::uint32_t i = 0; i < height; ++i) {
        // Bottom-up files start with the last row: for a height of 3 the rows go out as 2, 1, 0.
        const std::uint32_t y = topDown ? i : height - 1 - i;
        // Starts zeroed, which gives clean padding and lets the 4-bit case merge two pixels into
        // one byte.
        std::vector<std::uint8_t> row(stride);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[y * width + x];
            switch (bitsPerPixel) {
            case 4:
                // The left pixel takes the high four bits: indexes 1 and 2 give 0x12. Indexes must
                // be below 16 or they spill into the neighbour.
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? p << 4 : p);
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(p);
                break;
            case 16:
                platform::StoreLE16(&row[2 * x], static_cast<std::uint16_t>(p));
                break;
            default:
                // The low byte goes first, so 0xRRGGBB is stored as blue, green, red.
                row[3 * x] = static_cast<std::uint8_t>(p);
                row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::string Bmp24(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(int, int)>& colour)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            pixels[y * width + x] = colour(static_cast<int>(x), static_cast<int>(y));
    return AsText(EncodeBmp(width, height, 24, {}, pixels));
}

} // namespace testsupport
