/*
 * Feeds BMP files built in memory to ReadBmp and checks the status and the decoded picture.
 * EncodeBmp makes a well-formed file from pixels given top row first, and the damaged files, apart
 * from the empty one, are made from one good file by overwriting a header field or cutting off the
 * end. The tests rely on ReadBmp resetting its output on failure too, so that no stale picture is
 * left for the caller.
 */
#include "platform/draw/BmpReader.h"

#include "tests/support/BmpFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::DecodedImage;
using platform::ImageStatus;
using platform::PaletteEntry;
using platform::ReadBmp;

TEST(BmpReader, ReadsEveryDepthInBothRowOrders)
{
    // The last colour has three different channels, so that a swap of red and blue in the table
    // shows.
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
            // BMP rows are padded to four bytes, and a width of 3 leaves padding at each depth
            // here: 9 bytes become 12 at 24 bits, for instance.
            const auto file = testsupport::EncodeBmp(
                3, 2, c.bits, c.bits <= 8 ? colours : std::vector<PaletteEntry> {}, c.stored, topDown);
            DecodedImage bitmap;
            ASSERT_EQ(ReadBmp(file, bitmap), ImageStatus::Ok);
            EXPECT_EQ(bitmap.width, 3u);
            EXPECT_EQ(bitmap.height, 2u);
            EXPECT_EQ(bitmap.bitsPerPixel, c.bits);
            // One expected list serves both row orders, since the decoded picture starts with the
            // top row whichever way the file stores it.
            EXPECT_EQ(bitmap.pixels, c.expected);
            EXPECT_EQ(bitmap.colours, c.bits <= 8 ? colours : std::vector<PaletteEntry> {});
        }
    }
}

TEST(BmpReader, ColourCountZeroMeansAFullTable)
{
    std::vector<PaletteEntry> full(16);
    full[15] = { 9, 8, 7, 0 };
    auto file = testsupport::EncodeBmp(1, 1, 4, full, { 15 });
    // The count of 16 fits in its lowest byte, so clearing that byte makes the whole field 0 while
    // the 16 stored colours stay in place.
    file[46] = 0; // colours used: 0 stands for all 16
    DecodedImage bitmap;
    ASSERT_EQ(ReadBmp(file, bitmap), ImageStatus::Ok);
    ASSERT_EQ(bitmap.colours.size(), 16u);
    EXPECT_EQ(bitmap.colours[15], (PaletteEntry { 9, 8, 7, 0 }));
}

TEST(BmpReader, RefusesDamagedFilesWithoutReadingPastThem)
{
    const std::vector<PaletteEntry> colours(4);
    // The table of four colours takes bytes 54 to 69, and the pixels follow at 70: three rows of 5
    // bytes, each padded to 8. The offsets and lengths patched below are chosen against this
    // layout.
    const auto good = testsupport::EncodeBmp(5, 3, 8, colours, std::vector<std::uint32_t>(15, 1));
    // Works on a copy, so the cases don't affect one another, and writes the value lowest byte
    // first as BMP fields are stored.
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
    // The size checks need more than 32 bits. The most negative height stands for 2^31 rows of 8
    // bytes, 2^34 in all, which would wrap to 0 in 32 bits and pass for a file that is long
    // enough.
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
        // A leftover value to be cleared: without it, a failing read that never touched the output
        // would go unnoticed.
        bitmap.width = 99;
        EXPECT_EQ(ReadBmp(c.file, bitmap), c.expected);
        EXPECT_EQ(bitmap.width, 0u);
        EXPECT_TRUE(bitmap.pixels.empty());
    }
}

TEST(BmpReader, IndexPastTheTableIsKept)
{
    // Pixel 3 of a two-colour table: the reader keeps it, converters draw it black.
    const auto file = testsupport::EncodeBmp(2, 1, 8, { { 1, 1, 1, 0 }, { 2, 2, 2, 0 } }, { 3, 1 });
    DecodedImage bitmap;
    ASSERT_EQ(ReadBmp(file, bitmap), ImageStatus::Ok);
    EXPECT_EQ(bitmap.pixels, (std::vector<std::uint32_t> { 3, 1 }));
}

} // namespace
