/*
 * Tests bitmaps whose rows are stored bottom up, stretching them onto pixel targets, setting
 * single pixels, and the drawing contexts of a window and a surface, all in memory without a
 * screen. Put16 fills a bitmap by picture row, and Get16 reads the result back from a target whose
 * rows run from the top.
 */
#include "platform/gdi/Dib.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/headless/MemoryOutputWindow.h"

#include <gtest/gtest.h>

namespace {

using platform::PixelFormat;
using platform::gdi::Dib;
using platform::gdi::PixelBox;
using platform::gdi::PixelTarget;

// Puts the pixel together from single bytes, low byte first: (4, 2) with a pitch of 12 is at byte
// 2 * 12 + 2 * 4 = 32.
std::uint16_t Get16(const PixelTarget& t, int x, int y)
{
    const std::uint8_t* p = t.bits + y * t.pitch + 2 * x;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Counts y from the top of the picture; PictureRow finds where that row is stored.
void Put16(Dib& b, int x, int y, std::uint16_t v)
{
    b.PictureRow(y)[2 * x] = static_cast<std::uint8_t>(v);
    b.PictureRow(y)[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(GdiBitmap, RowsAreStoredBottomUpAndPadded)
{
    Dib b(3, 2, PixelFormat::Rgb24());
    // Three pixels of three bytes take 9 bytes, padded to the next multiple of four.
    EXPECT_EQ(b.Stride(), 12);
    EXPECT_EQ(b.PictureRow(1), b.Bits());
    EXPECT_EQ(b.PictureRow(0), b.Bits() + 12);
}

TEST(GdiBitmap, StretchDoublesAndClipsToTheTarget)
{
    Dib b(2, 2, PixelFormat::Rgb565());
    Put16(b, 0, 0, 0x1111);
    Put16(b, 1, 0, 0x2222);
    Put16(b, 0, 1, 0x3333);
    Put16(b, 1, 1, 0x4444);
    // Starts as zeros, a value that no source pixel has, so a 0 afterwards means untouched.
    std::vector<std::uint8_t> pixels(6 * 4 * 2, 0);
    const PixelTarget t { pixels.data(), 12, 6, 4, PixelFormat::Rgb565() };
    // 4 x 4 at (3, 1): the right column and bottom row fall outside the target and are dropped.
    platform::gdi::StretchBitmap(b, { 0, 0, 2, 2 }, t, { 3, 1, 4, 4 });
    // Each source pixel covers two by two: the first fills columns 3 and 4 of rows 1 and 2, the
    // second starts at column 5, and the lower row starts at row 3.
    EXPECT_EQ(Get16(t, 3, 1), 0x1111);
    EXPECT_EQ(Get16(t, 4, 2), 0x1111);
    EXPECT_EQ(Get16(t, 5, 2), 0x2222);
    EXPECT_EQ(Get16(t, 3, 3), 0x3333);
    EXPECT_EQ(Get16(t, 2, 1), 0);
    EXPECT_EQ(Get16(t, 0, 0), 0);
    // A source rectangle beyond the bitmap reads nothing.
    platform::gdi::StretchBitmap(b, { 5, 5, 2, 2 }, t, { 0, 0, 2, 2 });
    EXPECT_EQ(Get16(t, 0, 0), 0);
}

TEST(GdiBitmap, StretchConvertsBetweenLayouts)
{
    Dib b555(1, 1, PixelFormat::Rgb555());
    Dib b565(1, 1, PixelFormat::Rgb565());
    Put16(b555, 0, 0, 0x7C00); // full red
    Put16(b565, 0, 0, 0xF800);
    for (Dib* b : { &b555, &b565 }) {
        std::vector<std::uint8_t> rgb(4);
        const PixelTarget t24 { rgb.data(), 4, 1, 1, PixelFormat::Rgb24() };
        platform::gdi::StretchBitmap(*b, { 0, 0, 1, 1 }, t24, { 0, 0, 1, 1 });
        EXPECT_EQ(rgb[0], 0); // blue
        // The highest five-bit value, 31, must become 255; a mere shift by three would give 248.
        EXPECT_EQ(rgb[2], 0xFF); // red, expanded to 8 bits
        std::vector<std::uint8_t> other(2);
        const PixelFormat otherFormat = b == &b555 ? PixelFormat::Rgb565() : PixelFormat::Rgb555();
        const PixelTarget t16 { other.data(), 2, 1, 1, otherFormat };
        platform::gdi::StretchBitmap(*b, { 0, 0, 1, 1 }, t16, { 0, 0, 1, 1 });
        EXPECT_EQ(other[0] | other[1] << 8, b == &b555 ? 0xF800 : 0x7C00);
    }
}

TEST(GdiBitmap, SetPixelAnswersTheColourKept)
{
    Dib b(1, 1, PixelFormat::Rgb555());
    // Colours hold red in the lowest byte, then green, then blue. Five bits keep steps of 8, so a
    // green of 4 falls to 0 and one of 8 survives.
    EXPECT_EQ(platform::gdi::SetPixel(b, 0, 0, 0x000400), 0); // green 4 is lost in five bits
    EXPECT_NE(platform::gdi::SetPixel(b, 0, 0, 0x000800), 0);
    // Column 1 is outside the one-pixel bitmap. The answer is -1, as 0 would mean black.
    EXPECT_EQ(platform::gdi::SetPixel(b, 1, 0, 0), -1);
    Dib p(1, 1, PixelFormat::Palette8());
    EXPECT_EQ(platform::gdi::SetPixel(p, 0, 0, 0x0000F0), 0x0000FF); // nearest palette colour: red
    EXPECT_EQ(p.Bits()[0], 0xF9);
}

TEST(MemoryOutputWindow, ContextsClipAndPosition)
{
    platform::gdi::headless::MemoryOutputWindow w(8, 4, PixelFormat::Rgb565());
    PixelTarget t;
    ASSERT_TRUE(w.GetDC(t));
    EXPECT_EQ(t.width, 8);
    EXPECT_EQ(w.OpenContexts(), 1);
    w.ReleaseDC();
    PixelBox box;
    EXPECT_EQ(w.ClipBox(box), platform::gdi::RegionKind::Simple);
    EXPECT_EQ(box, (PixelBox { 0, 0, 8, 4 }));
    w.SetCovered(true);
    EXPECT_EQ(w.ClipBox(box), platform::gdi::RegionKind::Complex);
    w.SetDeviceContextAvailable(false);
    EXPECT_FALSE(w.GetDC(t));
    w.MoveTo(-3, 7);
    EXPECT_EQ(w.OriginX(), -3);
}

TEST(SurfaceDC, HoldsTheLockWhileItLives)
{
    platform::MemorySurface s(4, 4, PixelFormat::Rgb565());
    {
        // The inner block ends the context's life, and with it the lock, before the check that
        // follows.
        platform::gdi::SurfaceDC dc(s);
        ASSERT_TRUE(dc.Ok());
        EXPECT_TRUE(s.Locked());
        EXPECT_EQ(dc.Target().pitch, s.Pitch());
    }
    EXPECT_FALSE(s.Locked());
    s.Lose();
    // A lost surface gives no usable context, so Ok has to be asked before Target is used.
    platform::gdi::SurfaceDC lost(s);
    EXPECT_FALSE(lost.Ok());
}

} // namespace
