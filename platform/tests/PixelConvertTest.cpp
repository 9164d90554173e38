/*
 * Checks the conversions between 8-bit-per-channel colours and packed pixels, in both directions,
 * for the direct-colour and palette formats. The table test packs a colour and then unpacks the
 * expected pixel, not the packed result, so a fault in one direction can't hide one in the other.
 * The rest covers palette lookup, nearest-colour search and the numeric code of a format.
 */
#include "platform/draw/PixelConvert.h"

#include <gtest/gtest.h>

namespace {

using platform::NearestPaletteIndex;
using platform::PackRgb;
using platform::Palette;
using platform::PixelFormat;
using platform::PixelFormatCode;
using platform::Rgb;
using platform::UnpackPixel;

TEST(PixelConvert, PacksAndUnpacksEachFormat)
{
    struct Case {
        const char* name;
        PixelFormat format;
        Rgb colour;
        std::uint32_t packed;
        Rgb unpacked; // what comes back: narrow channels widened by repeating their top bits
    };
    // Packing drops low bits and unpacking fills them from the top bits. Green 0x84 in 565 is 0x84
    // >> 2 = 33, packed as 33 << 5 = 0x0420, and returns as (33 << 2) | (33 >> 4) = 0x86.
    const Case cases[] = {
        { "565 white", PixelFormat::Rgb565(), { 255, 255, 255 }, 0xFFFF, { 255, 255, 255 } },
        { "565 red", PixelFormat::Rgb565(), { 255, 0, 0 }, 0xF800, { 255, 0, 0 } },
        { "565 green keeps 6 bits", PixelFormat::Rgb565(), { 0, 0x84, 0 }, 0x0420, { 0, 0x86, 0 } },
        { "555 white", PixelFormat::Rgb555(), { 255, 255, 255 }, 0x7FFF, { 255, 255, 255 } },
        { "555 mid grey", PixelFormat::Rgb555(), { 0x80, 0x80, 0x80 }, 0x4210, { 0x84, 0x84, 0x84 } },
        { "555 blue", PixelFormat::Rgb555(), { 0, 0, 0xF8 }, 0x001F, { 0, 0, 255 } },
        { "24-bit", PixelFormat::Rgb24(), { 0x12, 0x34, 0x56 }, 0x123456, { 0x12, 0x34, 0x56 } },
        { "black", PixelFormat::Rgb565(), { 0, 0, 0 }, 0, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PackRgb(c.format, c.colour), c.packed);
        EXPECT_EQ(UnpackPixel(c.format, c.packed, nullptr), c.unpacked);
    }
}

TEST(PixelConvert, PalettisedPixelsGoThroughThePalette)
{
    Palette palette;
    palette.entries[7] = { 10, 20, 30, 0 };
    EXPECT_EQ(UnpackPixel(PixelFormat::Palette8(), 7, &palette), (Rgb { 10, 20, 30 }));
    // Without a palette the index can't be resolved, so the result is a default Rgb. Packing into
    // this format gives 0 because PackRgb receives no palette to search.
    EXPECT_EQ(UnpackPixel(PixelFormat::Palette8(), 7, nullptr), (Rgb {}));
    EXPECT_EQ(PackRgb(PixelFormat::Palette8(), { 1, 2, 3 }), 0u);
}

TEST(PixelConvert, NearestPaletteIndexPrefersExactThenClosestThenLowest)
{
    Palette palette; // every entry black
    palette.entries[5] = { 200, 0, 0, 0 };
    palette.entries[9] = { 250, 0, 0, 0 };
    palette.entries[12] = { 250, 0, 0, 0 };
    EXPECT_EQ(NearestPaletteIndex(palette, { 250, 0, 0 }), 9);
    // Entry 5 is off by 10 in red, entries 9 and 12 by 40. In the exact match above, 9 and 12 tie
    // and the lower index wins.
    EXPECT_EQ(NearestPaletteIndex(palette, { 210, 5, 0 }), 5);
    EXPECT_EQ(NearestPaletteIndex(palette, { 10, 10, 10 }), 0);
}

TEST(PixelConvert, PixelFormatCodes)
{
    EXPECT_EQ(PixelFormatCode(PixelFormat::Palette8()), 0u);
    EXPECT_EQ(PixelFormatCode(PixelFormat::Rgb555()), 1u);
    EXPECT_EQ(PixelFormatCode(PixelFormat::Rgb565()), 2u);
    EXPECT_EQ(PixelFormatCode(PixelFormat::Rgb24()), 3u);
    EXPECT_EQ(PixelFormatCode({ 32, 0xFF0000, 0xFF00, 0xFF }), std::nullopt);
    // Any 16-bit format whose green mask is not 0x7E0 counts as RGB555.
    EXPECT_EQ(PixelFormatCode({ 16, 0xF00, 0xF0, 0xF }), 1u);
}

} // namespace
