/*
 * Draws small planar pictures through the 16-bit formatters into a surface in memory and compares
 * single pixels with values worked out from the source samples. A Rig ties a picture to a surface
 * of a given size, and the ratio of the two sizes decides which formatter is chosen. Most tests
 * confirm that choice first, since the pixel checks after RedrawView mean little if another
 * formatter ran.
 */
#include "video/display/DirectFormatters.h"

#include "DisplayTestSupport.h"
#include "video/display/DisplayControl.h"

#include <gtest/gtest.h>

namespace {

using namespace video;
using video::test::Pixel;
using video::test::PlanarPicture;

using Rig = video::test::SurfaceSession;

// The floored average of the 2 x 2 luma block whose top-left sample is (x, y).
int Average(PlanarPicture& p, int x, int y)
{
    // The samples are added as int, so the sum of up to 1020 does not overflow. The block reaches
    // one sample right and down, so x and y must stay at least two short of the picture's size.
    return (p.Y(x, y) + p.Y(x + 1, y) + p.Y(x, y + 1) + p.Y(x + 1, y + 1)) / 4;
}

TEST(DirectFormatters, DoubleSizeWidensFromTheSampleLeftOfTheView)
{
    PlanarPicture picture(352, 240);
    picture.FillPattern();
    Rig rig(picture, 640, 480);
    DefineView(rig.binding, 16, 0, 336, 240);
    ASSERT_EQ(rig.binding.formatter, &FormatPictureDouble16);
    RedrawView(rig.binding);
    // First row, an odd row, a middle row and the last one; source row 239 fills surface rows 478
    // and 479.
    for (int r : { 0, 1, 100, 239 }) {
        SCOPED_TRACE(r);
        const int cb = picture.Cb(8, r / 2);
        const int cr = picture.Cr(8, r / 2);
        // Sample 15 lies outside the view, yet it is averaged into the first column.
        EXPECT_EQ(rig.At(0, 2 * r), Pixel((picture.Y(15, r) + picture.Y(16, r)) / 2, cb, cr));
        EXPECT_EQ(rig.At(1, 2 * r), Pixel(picture.Y(16, r), cb, cr));
        for (int x : { 0, 1, 2, 333, 639 })
            EXPECT_EQ(rig.At(x, 2 * r + 1), rig.At(x, 2 * r)); // each row pair repeats one source row
    }

    // With the view at column 0 the first sample stands in for the one before it.
    DefineView(rig.binding, 0, 0, 320, 240);
    // Sample 0 averaged with itself gives sample 0, so both columns are equal.
    RedrawView(rig.binding);
    const std::uint16_t first = Pixel(picture.Y(0, 0), picture.Cb(0, 0), picture.Cr(0, 0));
    EXPECT_EQ(rig.At(0, 0), first);
    EXPECT_EQ(rig.At(1, 0), first);
}

TEST(DirectFormatters, WideningInterpolatesBetweenSamples)
{
    PlanarPicture picture(16, 2, 0);
    const std::uint8_t samples[] = { 0, 60, 120, 180 };
    for (int i = 0; i < 4; ++i)
        picture.Y(i, 0) = samples[i];
    Rig rig(picture, 32, 2);
    ASSERT_EQ(rig.binding.formatter, &FormatPictureWide16);
    RedrawView(rig.binding);
    // Column 2i is the average of samples i - 1 and i, column 2i + 1 is sample i itself: column 2
    // is (0 + 60) / 2 = 30 and column 3 is 60.
    const int expected[] = { 0, 0, 30, 60, 90, 120, 150, 180 };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rig.At(i, 0), Pixel(expected[i], 128, 128));
    }
}

TEST(DirectFormatters, ChromaIsRoundedToTheNearestTableStep)
{
    // A chroma value and the multiple of four that has to give the same pixels.
    struct Case {
        std::uint8_t chroma;
        std::uint8_t same;
    };
    // The step is found by adding 2 and dropping the low two bits, with 252 as the limit: 129
    // gives 128, 130 gives 132, and 254 would give 256 but stays at 252.
    const Case cases[] = { { 253, 252 }, { 254, 252 }, { 255, 252 }, { 1, 0 }, { 2, 4 }, { 129, 128 }, { 130, 132 } };
    for (bool mmx : { false, true }) {
        for (const Case& c : cases) {
            // A trace of 1253 means chroma 253 with MMX.
            SCOPED_TRACE(c.chroma + 1000 * mmx);
            PlanarPicture a(16, 2, 90, c.chroma, c.chroma);
            PlanarPicture b(16, 2, 90, c.same, c.same);
            Rig ra(a, 16, 2);
            Rig rb(b, 16, 2);
            ra.host.services.mmx = rb.host.services.mmx = mmx;
            for (Rig* r : { &ra, &rb }) {
                // Defining the view again after the flag has changed makes the choice of formatter
                // take it into account.
                DefineView(r->binding, 0, 0, 16, 2);
                RedrawView(r->binding);
            }
            EXPECT_EQ(ra.surface.memory.Pixels(), rb.surface.memory.Pixels());
        }
    }
}

TEST(DirectFormatters, SameSizeFormsGiveIdenticalPixels)
{
    PlanarPicture picture(352, 240);
    picture.FillPattern();
    for (int i = 0; i < 176; ++i)
        picture.Cb(i, 3) = static_cast<std::uint8_t>(250 + i % 6); // the saturating end of the range
    Rig plain(picture, 352, 240);
    Rig mmx(picture, 352, 240);
    // Both forms are called directly, so the comparison does not depend on which one the services
    // would select.
    FormatPictureFull16(plain.view, plain.binding);
    FormatPictureFull16MMX(mmx.view, mmx.binding);
    EXPECT_EQ(plain.surface.memory.Pixels(), mmx.surface.memory.Pixels());
    // Tests one pixel against the expected colour, as two equally wrong surfaces would pass the
    // comparison above.
    EXPECT_EQ(plain.At(351, 239), Pixel(picture.Y(351, 239), picture.Cb(175, 119), picture.Cr(175, 119)));
}

TEST(DirectFormatters, HalfSizeAveragesBlocksAndCentresTheRows)
{
    // An 8 x 8 picture into a 4 x 2 destination: rows 2..5 are taken, centred in the view.
    PlanarPicture picture(8, 8);
    picture.FillPattern();
    Rig rig(picture, 4, 2);
    ASSERT_EQ(rig.binding.formatter, &FormatPictureHalf16);
    RedrawView(rig.binding);
    for (int row = 0; row < 2; ++row) {
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(row * 10 + j);
            // Halving 8 rows gives 4, of which 2 fit, so one is dropped above and one below. Row 0
            // averages source rows 2 and 3, row 1 averages 4 and 5.
            const int y = 2 * (1 + row);
            EXPECT_EQ(rig.At(j, row), Pixel(Average(picture, 2 * j, y), picture.Cb(j, y / 2), picture.Cr(j, y / 2)));
        }
    }
}

TEST(DirectFormatters, QuarterTurnPutsTheTopLeftCornerAtTheBottomLeft)
{
    PlanarPicture picture(16, 8);
    picture.FillPattern();
    Rig rig(picture, 8, 16);
    ASSERT_EQ(rig.binding.formatter, &FormatPictureRotate16);
    RedrawView(rig.binding);
    // Source column x becomes surface row 15 - x, a turn to the left: sample (0, 0) lands at (0,
    // 15) and sample (15, 0) at (0, 0).
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(rig.At(y, 15 - x), Pixel(picture.Y(x, y), picture.Cb(x / 2, y / 2), picture.Cr(x / 2, y / 2)));
}

TEST(DirectFormatters, QuarterTurnAtHalfSizeAveragesBlocks)
{
    PlanarPicture picture(16, 8);
    picture.FillPattern();
    Rig rig(picture, 4, 8);
    ASSERT_EQ(rig.binding.formatter, &FormatPictureRotateHalf16);
    RedrawView(rig.binding);
    // Each 2 x 2 luma block has exactly one chroma sample, so chroma is taken at (bx, by) without
    // averaging.
    for (int bx = 0; bx < 8; ++bx) {
        for (int by = 0; by < 4; ++by) {
            EXPECT_EQ(
                rig.At(by, 7 - bx), Pixel(Average(picture, 2 * bx, 2 * by), picture.Cb(bx, by), picture.Cr(bx, by)));
        }
    }
}

TEST(DirectFormatters, RemainderOfTheDestinationIsLeftUntouched)
{
    // A 12-wide view: one group of 8 is written, the last 4 columns keep their contents.
    PlanarPicture picture(12, 2, 200);
    Rig rig(picture, 12, 2);
    // The fill sets bytes, so an untouched 16-bit pixel reads as 0xABAB. It has to happen before
    // the redraw.
    std::fill(rig.surface.memory.Pixels().begin(), rig.surface.memory.Pixels().end(), 0xAB);
    RedrawView(rig.binding);
    EXPECT_EQ(rig.At(7, 1), Pixel(200, 128, 128));
    EXPECT_EQ(rig.At(8, 0), 0xABAB);
    EXPECT_EQ(rig.At(11, 1), 0xABAB);
}

} // namespace
