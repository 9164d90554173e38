/*
 * Checks how CopyBitmapToSurface turns a decoded picture into surface pixels, and how
 * PaletteFromBitmap builds the palette that belongs to copied indices. The indexed tests share the
 * 2 x 2 picture from Indexed(), and the results are read straight from the surface bytes, through
 * Pixel16 where a pixel takes two of them. Only true colour into an 8-bit surface needs a palette
 * from the caller.
 */
#include "platform/draw/BitmapToSurface.h"

#include <gtest/gtest.h>

namespace {

using platform::CopyBitmapToSurface;
using platform::DecodedImage;
using platform::MemorySurface;
using platform::Palette;
using platform::PaletteFromBitmap;
using platform::PixelFormat;
namespace result = platform::surfaceresult;

DecodedImage Indexed()
{
    DecodedImage b;
    b.width = 2;
    b.height = 2;
    b.bitsPerPixel = 8;
    b.colours = { { 0, 0, 0, 0 }, { 255, 255, 255, 0 }, { 255, 0, 0, 0 } };
    b.pixels = { 1, 2, 0, 7 }; // 7 lies past the table
    return b;
}

std::uint16_t Pixel16(const MemorySurface& s, std::uint32_t x, std::uint32_t y)
{
    // Joins the low byte, stored first, with the high one: bytes 0x00 and 0xF8 give 0xF800.
    return static_cast<std::uint16_t>(s.Pixels()[y * s.Pitch() + 2 * x] | s.Pixels()[y * s.Pitch() + 2 * x + 1] << 8);
}

TEST(BitmapToSurface, IndexedIntoPalettisedCopiesIndices)
{
    MemorySurface s(2, 2, PixelFormat::Palette8());
    ASSERT_EQ(CopyBitmapToSurface(Indexed(), s, nullptr), result::kOk);
    EXPECT_EQ(s.Pixels()[0], 1);
    EXPECT_EQ(s.Pixels()[1], 2);
    EXPECT_EQ(s.Pixels()[s.Pitch() + 1], 7);
    const Palette palette = PaletteFromBitmap(Indexed());
    EXPECT_EQ(palette.entries[2], (platform::PaletteEntry { 255, 0, 0, 0 }));
    // The picture has three colours, so entries from 3 on keep their default.
    EXPECT_EQ(palette.entries[3], (platform::PaletteEntry {}));
}

TEST(BitmapToSurface, ConvertsIntoSixteenBitsAndDrawsOnlyTheOverlap)
{
    MemorySurface s(3, 1, PixelFormat::Rgb565());
    ASSERT_EQ(CopyBitmapToSurface(Indexed(), s, nullptr), result::kOk);
    EXPECT_EQ(Pixel16(s, 0, 0), 0xFFFF);
    EXPECT_EQ(Pixel16(s, 1, 0), 0xF800);
    EXPECT_EQ(Pixel16(s, 2, 0), 0); // outside the picture: untouched

    MemorySurface small(1, 2, PixelFormat::Rgb555());
    ASSERT_EQ(CopyBitmapToSurface(Indexed(), small, nullptr), result::kOk);
    EXPECT_EQ(Pixel16(small, 0, 0), 0x7FFF);
    EXPECT_EQ(Pixel16(small, 0, 1), 0);
}

TEST(BitmapToSurface, TrueColourIntoPalettisedTakesTheNearestColour)
{
    DecodedImage b;
    b.width = 2;
    b.height = 1;
    b.bitsPerPixel = 24;
    b.pixels = { 0xF00000, 0x101010 };
    MemorySurface s(2, 1, PixelFormat::Palette8());
    EXPECT_EQ(CopyBitmapToSurface(b, s, nullptr), result::kNoPalette);
    Palette palette;
    palette.entries[4] = { 250, 0, 0, 0 };
    ASSERT_EQ(CopyBitmapToSurface(b, s, &palette), result::kOk);
    EXPECT_EQ(s.Pixels()[0], 4);
    // 0x101010 is nearer to black than to entry 4; of the equally near default entries the first
    // wins.
    EXPECT_EQ(s.Pixels()[1], 0);
}

} // namespace
