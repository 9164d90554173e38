/*
 * Pins down the pixel results and error codes of FillRect, BltFast and StretchBlt on surfaces in
 * memory. The 8-bit tests write pictures as rows of digits: FromRows builds a surface, the call
 * under test draws into it, and Rows turns it back into strings for comparing. The wide-pixel
 * tests work on raw bytes, since a pixel there spans two or three of them, and place the copy
 * beside pixels of a fill colour so that a stray write shows.
 */
#include "platform/draw/Blit.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::BltFast;
using platform::ColorKey;
using platform::FillRect;
using platform::MemorySurface;
using platform::PixelFormat;
using platform::StretchBlt;
using platform::SurfaceRect;
namespace result = platform::surfaceresult;

// An 8-bit surface drawn from rows of digits, one pixel per digit, and read back the same way.
MemorySurface FromRows(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and none may be longer than
    // the first.
    MemorySurface s(
        static_cast<std::uint32_t>(rows[0].size()), static_cast<std::uint32_t>(rows.size()), PixelFormat::Palette8());
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            s.Pixels()[y * s.Pitch() + x] = static_cast<std::uint8_t>(rows[y][x] - '0');
    return s;
}

std::vector<std::string> Rows(const MemorySurface& s)
{
    std::vector<std::string> rows;
    for (std::uint32_t y = 0; y < s.Height(); ++y) {
        std::string row;
        for (std::uint32_t x = 0; x < s.Width(); ++x)
            row += static_cast<char>('0' + s.Pixels()[y * s.Pitch() + x]);
        rows.push_back(row);
    }
    return rows;
}

TEST(Blit, FillsARectangleOrTheWholeSurface)
{
    MemorySurface s = FromRows({ "0000", "0000", "0000" });
    // Right and bottom are exclusive: this covers x 1 and 2 on row 1 only, two pixels in all.
    const SurfaceRect inner { 1, 1, 3, 2 };
    ASSERT_EQ(FillRect(s, &inner, 5), result::kOk);
    EXPECT_EQ(Rows(s), (std::vector<std::string> { "0000", "0550", "0000" }));
    ASSERT_EQ(FillRect(s, nullptr, 2), result::kOk);
    EXPECT_EQ(Rows(s), (std::vector<std::string> { "2222", "2222", "2222" }));

    MemorySurface wide(3, 2, PixelFormat::Rgb565());
    ASSERT_EQ(FillRect(wide, nullptr, 0xF81F), result::kOk);
    // Bytes 4 and 5 are the third pixel of the first row; 0xF81F is stored low byte first.
    EXPECT_EQ(wide.Pixels()[4], 0x1F);
    EXPECT_EQ(wide.Pixels()[5], 0xF8);
}

TEST(Blit, SourceKeyLeavesDestinationWhereTheSourceIsKeyed)
{
    MemorySurface source = FromRows({ "1010", "0220" });
    MemorySurface keyed = FromRows({ "9999", "9999", "9999" });
    MemorySurface opaque = FromRows({ "9999", "9999", "9999" });
    // Both ends of a key belong to it, so 0 to 0 keys exactly the value 0.
    const ColorKey black { 0, 0 };
    const SurfaceRect whole { 0, 0, 4, 2 };
    // The copy lands at row 1, so row 0 must keep its nines in both targets. Where the source is 0
    // the keyed target keeps its 9: "1010" becomes "1919".
    ASSERT_EQ(BltFast(keyed, 0, 1, source, whole, &black), result::kOk);
    ASSERT_EQ(BltFast(opaque, 0, 1, source, whole, nullptr), result::kOk);
    EXPECT_EQ(Rows(keyed), (std::vector<std::string> { "9999", "1919", "9229" }));
    EXPECT_EQ(Rows(opaque), (std::vector<std::string> { "9999", "1010", "0220" }));

    // A key is a range of raw values.
    MemorySurface ranged = FromRows({ "9999" });
    const ColorKey lowValues { 0, 1 };
    // The rectangle takes only the second source row, "0220"; its zeros fall in the range 0 to 1,
    // its twos do not.
    ASSERT_EQ(BltFast(ranged, 0, 0, source, { 0, 1, 4, 2 }, &lowValues), result::kOk);
    EXPECT_EQ(Rows(ranged), (std::vector<std::string> { "9229" }));
    // A range that ends before it starts keys nothing.
    MemorySurface unkeyed = FromRows({ "9999" });
    const ColorKey empty { 2, 1 };
    ASSERT_EQ(BltFast(unkeyed, 0, 0, source, { 0, 1, 4, 2 }, &empty), result::kOk);
    EXPECT_EQ(Rows(unkeyed), (std::vector<std::string> { "0220" }));
}

// Pixels of 2 and 3 bytes, little-endian, at a pitch padded past the row: a copy of the same size
// moves whole pixels, keyed by their whole value, into the right place.
TEST(Blit, CopiesWidePixelsWholeAndKeysThemByTheirWholeValue)
{
    // The two keys differ in kind: the RGB565 one is a range from 0x001F to 0x07E0 that takes both
    // the second and the third pixel, the 24-bit one is a single value that takes only the second.
    struct Case {
        const char* name;
        PixelFormat format;
        std::vector<std::uint32_t> sourceRow; // three pixels
        ColorKey key;
        std::uint32_t fill; // the target's pixels before
        std::vector<std::uint32_t> keyedRow; // what the key leaves of the source over the fill
    };
    const Case cases[] = {
        { "RGB565", PixelFormat::Rgb565(), { 0xF800, 0x001F, 0x07E0 }, { 0x001F, 0x07E0 }, 0x0B0C,
            { 0xF800, 0x0B0C, 0x0B0C } },
        { "24-bit", PixelFormat::Rgb24(), { 0x010203, 0x00FF00, 0xFF0000 }, { 0x00FF00, 0x00FF00 }, 0x0A0B0C,
            { 0x010203, 0x0A0B0C, 0xFF0000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t bytes = c.format.BytesPerPixel();
        // Stores the value byte by byte, lowest first, so that one helper serves both pixel sizes:
        // 0x010203 in 24 bits becomes 03 02 01.
        const auto write = [bytes](MemorySurface& s, std::uint32_t x, std::uint32_t y, std::uint32_t value) {
            for (std::uint32_t b = 0; b < bytes; ++b)
                s.Pixels()[y * s.Pitch() + x * bytes + b] = static_cast<std::uint8_t>(value >> (8 * b));
        };
        const auto read = [bytes](const MemorySurface& s, std::uint32_t x, std::uint32_t y) {
            std::uint32_t value = 0;
            for (std::uint32_t b = 0; b < bytes; ++b)
                value |= std::uint32_t { s.Pixels()[y * s.Pitch() + x * bytes + b] } << (8 * b);
            return value;
        };
        MemorySurface source(3, 1, c.format);
        for (std::uint32_t x = 0; x < 3; ++x)
            write(source, x, 0, c.sourceRow[x]);
        for (const bool keyed : { false, true }) {
            // Larger than the source by a row above and a column on each side. With the copy at
            // (1, 1), a write that is off by a pixel or a byte changes the fill around it.
            MemorySurface target(5, 2, c.format);
            ASSERT_EQ(FillRect(target, nullptr, c.fill), result::kOk);
            ASSERT_EQ(BltFast(target, 1, 1, source, { 0, 0, 3, 1 }, keyed ? &c.key : nullptr), result::kOk);
            const std::vector<std::uint32_t>& want = keyed ? c.keyedRow : c.sourceRow;
            for (std::uint32_t x = 0; x < 5; ++x) {
                EXPECT_EQ(read(target, x, 0), c.fill) << "row 0, x " << x;
                // Target columns 1 to 3 hold source pixels 0 to 2, hence x - 1; columns 0 and 4
                // must still be fill.
                EXPECT_EQ(read(target, x, 1), x >= 1 && x <= 3 ? want[x - 1] : c.fill)
                    << "row 1, x " << x << (keyed ? ", keyed" : "");
            }
        }
    }
}

// Long 16-bit rows keyed by one value, as an overlay over the whole screen is: runs of keyed and
// drawn pixels of every length and place, mixed ones, and rows that end past a multiple of four.
TEST(Blit, KeysLongRowsOfWidePixelsPixelByPixel)
{
    constexpr std::uint16_t kKey = 0x8421;
    constexpr std::uint16_t kFill = 0x0B0C;
    // Each digit a pixel: 0 the key, others a colour of their own, some a bit apart from the key.
    const std::uint16_t colours[] = { kKey, 0x8420, 0x0421, 0x8401, 0xFFFF, 0x0000, 0x7BDE };
    // Thirteen pixels are three groups of four and one left over; the rows of three and two pixels
    // are shorter than one group.
    const std::vector<std::string> rows = {
        "0000000000000",
        "1234561234561",
        "0000123400000",
        "1020304050600",
        "0100001000010",
        "000",
        "12",
        "00000000000000000000000000000000000000000000000000000000000006",
    };
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        const auto width = static_cast<std::uint32_t>(row.size());
        MemorySurface source(width, 1, PixelFormat::Rgb565());
        // Two pixels wider than the source, which is copied to x = 1, so one fill pixel on each
        // side guards against a row written too far.
        MemorySurface target(width + 2, 1, PixelFormat::Rgb565());
        ASSERT_EQ(FillRect(target, nullptr, kFill), result::kOk);
        for (std::uint32_t x = 0; x < width; ++x) {
            // The table has seven colours, so the rows may use only the digits 0 to 6.
            const std::uint16_t colour = colours[row[x] - '0'];
            source.Pixels()[x * 2] = static_cast<std::uint8_t>(colour);
            source.Pixels()[x * 2 + 1] = static_cast<std::uint8_t>(colour >> 8);
        }
        const ColorKey key { kKey, kKey };
        ASSERT_EQ(BltFast(target, 1, 0, source, { 0, 0, static_cast<std::int32_t>(width), 1 }, &key), result::kOk);
        for (std::uint32_t x = 0; x < width + 2; ++x) {
            const std::uint16_t got
                = static_cast<std::uint16_t>(target.Pixels()[x * 2] | target.Pixels()[x * 2 + 1] << 8);
            const bool inside = x >= 1 && x <= width;
            // Fill is expected in two cases: in the guard pixels outside the copied row, and where
            // the source digit is 0, the key.
            const std::uint16_t want = inside && row[x - 1] != '0' ? colours[row[x - 1] - '0'] : kFill;
            EXPECT_EQ(got, want) << "x " << x;
        }
    }
}

TEST(Blit, StretchSamplesTheNearestSourcePixel)
{
    MemorySurface source = FromRows({ "12", "34" });
    MemorySurface up = FromRows({ "0000", "0000", "0000", "0000" });
    // Target column x takes source column x * 2 / 4, rounded down, so 0, 1, 2, 3 read 0, 0, 1, 1;
    // rows work the same way.
    ASSERT_EQ(StretchBlt(up, { 0, 0, 4, 4 }, source, { 0, 0, 2, 2 }, nullptr), result::kOk);
    EXPECT_EQ(Rows(up), (std::vector<std::string> { "1122", "1122", "3344", "3344" }));

    MemorySurface big = FromRows({ "1234", "5678" });
    MemorySurface down = FromRows({ "00", "00" });
    // Columns 0 and 1 read source columns 0 and 2, which gives "13". The target rectangle is one
    // row high, so it samples source row 0 and leaves the second target row alone.
    ASSERT_EQ(StretchBlt(down, { 0, 0, 2, 1 }, big, { 0, 0, 4, 2 }, nullptr), result::kOk);
    EXPECT_EQ(Rows(down), (std::vector<std::string> { "13", "00" }));

    MemorySurface keyedUp = FromRows({ "999", "999" });
    const ColorKey three { 3, 3 };
    // Source and target rectangles are both 2 x 2, so nothing is scaled here; the key alone drops
    // the 3 at the lower left, and the 9 beneath it stays.
    ASSERT_EQ(StretchBlt(keyedUp, { 1, 0, 3, 2 }, source, { 0, 0, 2, 2 }, &three), result::kOk);
    EXPECT_EQ(Rows(keyedUp), (std::vector<std::string> { "912", "994" }));
}

TEST(Blit, RefusesRectanglesOutsideEitherSurfaceAndMixedFormats)
{
    MemorySurface source = FromRows({ "11", "11" });
    MemorySurface target = FromRows({ "000", "000" });
    struct Case {
        const char* name;
        std::int32_t x, y;
        SurfaceRect sourceRect;
    };
    // Each rectangle breaks one bound. The empty one has left equal to right, and for the huge
    // offset x + width does not fit in 32 bits, so the bounds test must not rely on that sum in an
    // int32_t.
    const Case cases[] = {
        { "past the right edge", 2, 0, { 0, 0, 2, 2 } },
        { "above the top", 0, -1, { 0, 0, 2, 2 } },
        { "source rectangle too big", 0, 0, { 0, 0, 3, 1 } },
        { "empty source rectangle", 0, 0, { 1, 1, 1, 2 } },
        { "huge offset", INT32_MAX, 0, { 0, 0, 2, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BltFast(target, c.x, c.y, source, c.sourceRect, nullptr), result::kInvalidRect);
        // A refused copy draws nothing at all, not even the part that would have fitted.
        EXPECT_EQ(Rows(target), (std::vector<std::string> { "000", "000" }));
    }
    const SurfaceRect outside { 0, 0, 4, 1 };
    EXPECT_EQ(FillRect(target, &outside, 1), result::kInvalidRect);

    MemorySurface wide(2, 2, PixelFormat::Rgb565());
    // Copying does not convert: an 8-bit source is refused by a 16-bit target even though the
    // rectangles fit.
    EXPECT_EQ(BltFast(wide, 0, 0, source, { 0, 0, 2, 2 }, nullptr), result::kInvalidPixelFormat);
}

TEST(Blit, PassesLockFailuresOnAndUnlocksBoth)
{
    MemorySurface source = FromRows({ "12" });
    MemorySurface target = FromRows({ "00" });
    source.Lose();
    EXPECT_EQ(BltFast(target, 0, 0, source, { 0, 0, 2, 1 }, nullptr), result::kSurfaceLost);
    source.Restore();
    // Only the next lock of the target fails. The source must end up unlocked after the failed
    // copy, and the copy after that succeeds because the single failure is used up.
    target.FailNextLocks(1);
    EXPECT_EQ(BltFast(target, 0, 0, source, { 0, 0, 2, 1 }, nullptr), result::kSurfaceBusy);
    EXPECT_FALSE(source.Locked());
    ASSERT_EQ(BltFast(target, 0, 0, source, { 0, 0, 2, 1 }, nullptr), result::kOk);
    EXPECT_FALSE(target.Locked());
    EXPECT_EQ(Rows(target), (std::vector<std::string> { "12" }));
}

TEST(Blit, OverlappingCopyWithinOneSurface)
{
    MemorySurface s = FromRows({ "12340" });
    // Source and target columns overlap by three. Copying in place from left to right would read
    // pixels already overwritten and give "11111".
    ASSERT_EQ(BltFast(s, 1, 0, s, { 0, 0, 4, 1 }, nullptr), result::kOk);
    EXPECT_EQ(Rows(s), (std::vector<std::string> { "11234" }));
}

} // namespace
