#include "platform/draw/BmpReader.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::DecodedImage;
using platform::ImageStatus;
using platform::PaletteEntry;
using platform::ReadBmp;

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Encodes a bitmap file independently of the reader. `pixels` are top row first: indices for
// 4 and 8 bits, raw 5-5-5 values for 16 bits, 0xRRGGBB for 24 bits.
std::vector<std::uint8_t> EncodeBmp(std::uint32_t width, std::uint32_t height, std::uint32_t bits, bool topDown,
    const std::vector<PaletteEntry>& colours, const std::vector<std::uint32_t>& pixels)
{
    const std::uint32_t stride = (width * bits + 31) / 32 * 4;
    const std::uint32_t tableSize = static_cast<std::uint32_t>(colours.size()) * 4;
    std::vector<std::uint8_t> out { 'B', 'M' };
    PutU32(out, 54 + tableSize + stride * height);
    PutU32(out, 0);
    PutU32(out, 54 + tableSize);
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)) : height);
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, 0);
    PutU32(out, stride * height);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, static_cast<std::uint32_t>(colours.size()));
    PutU32(out, 0);
    for (const PaletteEntry& c : colours) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    for (std::uint32_t i = 0; i < height; ++i) {
        const std::uint32_t y = topDown ? i : height - 1 - i;
        std::vector<std::uint8_t> row(stride);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[y * width + x];
            switch (bits) {
            case 4:
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? p << 4 : p);
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(p);
                break;
            case 16:
                row[2 * x] = static_cast<std::uint8_t>(p);
                row[2 * x + 1] = static_cast<std::uint8_t>(p >> 8);
                break;
            default:
                row[3 * x] = static_cast<std::uint8_t>(p);
                row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

TEST(BmpReader, ReadsEveryDepthInBothRowOrders)
{
    const std::vector<PaletteEntry> colours = { { 0, 0, 0, 0 }, { 255, 0, 0, 0 }, { 0, 255, 0, 0 }, { 1, 2, 3, 0 } };
    struct Case {
        std::uint32_t bits;
        std::vector<std::uint32_t> stored; // 3 x 2, top row first
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        { 4, { 1, 2, 3, 0, 3, 1 }, { 1, 2, 3, 0, 3, 1 } },
        { 8, { 3, 0, 1, 2, 2, 2 }, { 3, 0, 1, 2, 2, 2 } },
        // 5-5-5 channels widen with their top bits: 31 -> 255, 16 -> 132.
        { 16, { 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x4210, 0 }, { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x848484, 0 } },
        { 24, { 0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203 },
            { 0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203 } },
    };
    for (const Case& c : cases) {
        for (const bool topDown : { false, true }) {
            SCOPED_TRACE(testing::Message() << c.bits << " bits, top-down " << topDown);
            const auto file
                = EncodeBmp(3, 2, c.bits, topDown, c.bits <= 8 ? colours : std::vector<PaletteEntry> {}, c.stored);
            DecodedImage bitmap;
            ASSERT_EQ(ReadBmp(file, bitmap), ImageStatus::Ok);
            EXPECT_EQ(bitmap.width, 3u);
            EXPECT_EQ(bitmap.height, 2u);
            EXPECT_EQ(bitmap.bitsPerPixel, c.bits);
            EXPECT_EQ(bitmap.pixels, c.expected);
            EXPECT_EQ(bitmap.colours, c.bits <= 8 ? colours : std::vector<PaletteEntry> {});
        }
    }
}

TEST(BmpReader, ColourCountZeroMeansAFullTable)
{
    std::vector<PaletteEntry> full(16);
    full[15] = { 9, 8, 7, 0 };
    auto file = EncodeBmp(1, 1, 4, false, full, { 15 });
    file[46] = 0; // colours used: 0 stands for all 16
    DecodedImage bitmap;
    ASSERT_EQ(ReadBmp(file, bitmap), ImageStatus::Ok);
    ASSERT_EQ(bitmap.colours.size(), 16u);
    EXPECT_EQ(bitmap.colours[15], (PaletteEntry { 9, 8, 7, 0 }));
}

TEST(BmpReader, RefusesDamagedFilesWithoutReadingPastThem)
{
    const std::vector<PaletteEntry> colours(4);
    const auto good = EncodeBmp(5, 3, 8, false, colours, std::vector<std::uint32_t>(15, 1));
    auto patched = [&](std::size_t at, std::uint32_t value, int bytes) {
        auto file = good;
        for (int i = 0; i < bytes; ++i)
            file.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
        return file;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        ImageStatus expected;
    };
    const Case cases[] = {
        { "empty", {}, ImageStatus::NotRecognised },
        { "wrong signature", patched(0, 'X', 1), ImageStatus::NotRecognised },
        { "headers cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), ImageStatus::Truncated },
        { "pixels cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), ImageStatus::Truncated },
        { "pixel offset past the end", patched(10, 0xFFFFFFF0, 4), ImageStatus::Truncated },
        { "pixel offset inside the table", patched(10, 60, 4), ImageStatus::BadValue },
        { "header size past the end", patched(14, 0x7FFFFFFF, 4), ImageStatus::Truncated },
        { "header size too small", patched(14, 12, 4), ImageStatus::Unsupported },
        { "zero width", patched(18, 0, 4), ImageStatus::BadValue },
        { "negative width", patched(18, 0xFFFFFFFF, 4), ImageStatus::BadValue },
        { "zero height", patched(22, 0, 4), ImageStatus::BadValue },
        { "huge width", patched(18, 0x7FFFFFFF, 4), ImageStatus::Truncated },
        { "most negative height", patched(22, 0x80000000, 4), ImageStatus::Truncated },
        { "two planes", patched(26, 2, 2), ImageStatus::BadValue },
        { "32 bits", patched(28, 32, 2), ImageStatus::Unsupported },
        { "1 bit", patched(28, 1, 2), ImageStatus::Unsupported },
        { "run-length compressed", patched(30, 1, 4), ImageStatus::Unsupported },
        { "more colours than 8 bits hold", patched(46, 257, 4), ImageStatus::BadValue },
        { "colour table past the end", patched(46, 256, 4), ImageStatus::Truncated },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage bitmap;
        bitmap.width = 99;
        EXPECT_EQ(ReadBmp(c.file, bitmap), c.expected);
        EXPECT_EQ(bitmap.width, 0u);
        EXPECT_TRUE(bitmap.pixels.empty());
    }
}

TEST(BmpReader, IndexPastTheTableIsKept)
{
    // Pixel 3 of a two-colour table: the reader keeps it, converters draw it black.
    const auto file = EncodeBmp(2, 1, 8, false, { { 1, 1, 1, 0 }, { 2, 2, 2, 0 } }, { 3, 1 });
    DecodedImage bitmap;
    ASSERT_EQ(ReadBmp(file, bitmap), ImageStatus::Ok);
    EXPECT_EQ(bitmap.pixels, (std::vector<std::uint32_t> { 3, 1 }));
}

} // namespace
