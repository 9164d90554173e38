/*
 * Checks how the current picture is copied into a caller's bitmap, and the colour conversion
 * behind the 24-bit form. Each bitmap test takes a fresh session with a picture, asks for a copy
 * in one of the modes, then works out chosen pixels from the picture's own samples and compares
 * them. Rows are stored bottom-up in both formats. The conversion is also tested alone with fixed
 * samples.
 */
#include "video/display/CurrentBitmap.h"

#include "DisplayTestSupport.h"
#include "video/api/Status.h"
#include "video/display/Colour24.h"

#include <gtest/gtest.h>

namespace {

using namespace video;

using BitmapRig = video::test::PictureSession;

// Mode 3 succeeds without touching the buffer, while mode 4, a null buffer and a width of zero or
// less are refused. The 0x5A filling shows that no refused call wrote anything.
TEST(CurrentBitmap, Statuses)
{
    BitmapRig rig;
    std::vector<std::uint8_t> buffer(16, 0x5A);
    EXPECT_EQ(GetCurrentBitmap(rig.binding, 3, 2, 2, buffer.data()), status::kSuccess);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, 0x5A));
    EXPECT_EQ(GetCurrentBitmap(rig.binding, 4, 2, 2, buffer.data()), status::kInvalidState);
    EXPECT_EQ(GetCurrentBitmap(rig.binding, 2, 2, 2, nullptr), status::kInvalidState);
    EXPECT_EQ(GetCurrentBitmap(rig.binding, 2, 0xFFFF, 2, buffer.data()), status::kInvalidState); // -1 wide
    EXPECT_EQ(GetCurrentBitmap(rig.binding, 2, 0, 2, buffer.data()), status::kInvalidState);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, 0x5A));
    rig.binding.currentPicture = nullptr;
    EXPECT_EQ(GetCurrentBitmap(rig.binding, 2, 2, 2, buffer.data()), status::kNotOpen);
}

TEST(CurrentBitmap, HalfSizeTakesEverySecondSampleBottomUpAsRgb555)
{
    BitmapRig rig; // the table is RGB565; the bitmap is RGB555 all the same
    std::vector<std::uint8_t> buffer(176 * 120 * 2);
    ASSERT_EQ(GetCurrentBitmap(rig.binding, 2, 176, 120, buffer.data()), status::kSuccess);
    for (const auto& [j, i] : { std::pair { 0, 0 }, { 175, 119 }, { 33, 71 } }) {
        SCOPED_TRACE(j * 1000 + i);
        // Luma column j * 352 / 176; chroma column 352 * (j / 2) / 176 (and the same for rows).
        const int cx = 352 * (j / 2) / 176;
        // Halving before scaling keeps the index inside the 120 chroma rows: row 119 gives 240 *
        // 59 / 120 = 118.
        const int cy = 240 * (i / 2) / 120;
        const std::uint16_t p565 = video::test::ComputedTable565().Entries()[ColourTableIndex(
            rig.picture.Cr(cx, cy), rig.picture.Cb(cx, cy), rig.picture.Y(2 * j, 2 * i))];
        // Blue keeps its five low bits. Red and green move down one bit and the mask drops green's
        // lowest: 0x07E0 shifts to 0x03F0 and becomes 0x03E0.
        const std::uint16_t expected = static_cast<std::uint16_t>((p565 & 0x1F) | ((p565 >> 1) & 0x7FE0));
        // Picture row 0 is the bitmap's last row, 119, and each pixel takes two bytes, low byte
        // first.
        const std::uint8_t* at = buffer.data() + ((119 - i) * 176 + j) * 2;
        EXPECT_EQ(at[0] | at[1] << 8, expected);
    }
}

TEST(CurrentBitmap, TwentyFourBitFullSize)
{
    BitmapRig rig;
    std::vector<std::uint8_t> buffer(352 * 240 * 3);
    ASSERT_EQ(GetCurrentBitmap(rig.binding, 1, 352, 240, buffer.data()), status::kSuccess);
    // Chroma has half the resolution, so luma column 5 uses chroma column 5 / 2 = 2.
    const Bgr top = ConvertPixel24(rig.picture.Y(5, 0), rig.picture.Cb(2, 0), rig.picture.Cr(2, 0));
    const std::uint8_t* at = buffer.data() + (239 * 352 + 5) * 3; // the top row comes last
    EXPECT_EQ(at[0], top.blue);
    EXPECT_EQ(at[1], top.green);
    EXPECT_EQ(at[2], top.red);
}

TEST(Colour24, IntegerConversion)
{
    struct Case {
        std::uint8_t y, cb, cr;
        Bgr expected;
    };
    // Chroma of 128 is neutral and gives three equal parts. With all samples at 0, blue and red
    // fall below zero and clamp, while green rises to 135.
    const Case cases[] = {
        { 16, 128, 128, { 0, 0, 0 } },
        { 235, 128, 128, { 253, 253, 253 } }, // 74 * 219 / 64 = 253.2
        { 81, 90, 240, { 0, 0, 253 } }, // red clamps low parts to 0
        { 0, 0, 0, { 0, 135, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y * 1000 + c.cr);
        const Bgr p = ConvertPixel24(c.y, c.cb, c.cr);
        EXPECT_EQ(p.blue, c.expected.blue);
        EXPECT_EQ(p.green, c.expected.green);
        EXPECT_EQ(p.red, c.expected.red);
    }
}

} // namespace
