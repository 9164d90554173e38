/*
 * Redraws small planar pictures through the chroma-key formatters onto a 16-bit surface of twice
 * the width, and checks which pixels are filled, left alone or converted. KeyRig sets up picture,
 * surface and key together; RedrawView then runs the formatter the key led to. The same matching
 * rule is also checked through IsChromaKeyed without a surface, and the reading of a key from its
 * byte record is checked last.
 */
#include "video/display/KeyedFormatters.h"

#include "DisplayTestSupport.h"
#include "video/display/ChromaKeyRecord.h"
#include "video/display/DisplayControl.h"

#include <gtest/gtest.h>

namespace {

using namespace video;
using video::test::Pixel;
using video::test::PlanarPicture;

// A picture widened onto a surface twice its width, with a chroma key; the surface starts 0x1111.
struct KeyRig : video::test::SurfaceSession {
    // The key is defined in the body because the base has to set up the binding first. Filling the
    // bytes with 0x11 makes an untouched pixel read 0x1111.
    KeyRig(const PlanarPicture& picture, const ChromaKeySpec& key)
        : SurfaceSession(picture, 2 * picture.width, picture.height)
    {
        DefineChromaKey(binding, key);
        std::fill(surface.memory.Pixels().begin(), surface.memory.Pixels().end(), 0x11);
    }
};

ChromaKeySpec BlockKeyAll(std::uint32_t mode)
{
    ChromaKeySpec key;
    key.mode = mode;
    // With both upper bounds at 255 and the lower ones at their defaults, the block range takes in
    // the whole pattern picture, whatever its chroma.
    key.blockCrHigh = key.blockCbHigh = 255;
    return key;
}

TEST(KeyedFormatters, KeyedBlocksAreFilledOrLeftAlone)
{
    PlanarPicture picture(16, 4);
    picture.FillPattern();
    {
        KeyRig rig(picture, BlockKeyAll(2));
        ASSERT_EQ(rig.binding.formatter, &FormatPictureWideFilled16);
        RedrawView(rig.binding);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(rig.At(x, y), 0xF01F);
    }
    {
        KeyRig rig(picture, BlockKeyAll(1));
        ASSERT_EQ(rig.binding.formatter, &FormatPictureWideKeyed16);
        RedrawView(rig.binding);
        for (std::uint8_t byte : rig.surface.memory.Pixels())
            ASSERT_EQ(byte, 0x11);
    }
}

TEST(KeyedFormatters, PixelRangeKeysByTheLumaEachPixelIsLookedUpWith)
{
    // Row 0, 60, 120, 180 widens to 0, 0, 30, 60, 90, 120, 150, 180; the luma range 50..100 keys
    // the lookups 60 and 90.
    PlanarPicture picture(8, 2, 0, 128, 128);
    // Each sample lands on the odd pixel and its average with the left neighbour on the even one:
    // (60 + 120) / 2 = 90 at pixel 4. That 90 is in no source byte, so keying by the stored luma
    // would miss it.
    const int samples[] = { 0, 60, 120, 180 };
    for (int i = 0; i < 4; ++i)
        picture.Y(i, 0) = static_cast<std::uint8_t>(samples[i]);
    ChromaKeySpec key;
    key.blockCrLow = key.blockCrHigh = 10; // no block matches
    key.pixelCrLow = key.pixelCbLow = 100;
    key.pixelCrHigh = key.pixelCbHigh = 150;
    key.yLow = 50;
    key.yHigh = 100;
    const int lookups[] = { 0, 0, 30, 60, 90, 120, 150, 180 };
    for (std::uint32_t mode : { 1u, 2u }) {
        SCOPED_TRACE(mode);
        key.mode = mode;
        KeyRig rig(picture, key);
        RedrawView(rig.binding);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const bool keyed = lookups[i] >= 50 && lookups[i] <= 100;
            // A pixel match is filled with 0xF000, unlike a block match, which gives 0xF01F in the
            // test above.
            const std::uint16_t expected = !keyed ? Pixel(lookups[i], 128, 128) : (mode == 2 ? 0xF000 : 0x1111);
            EXPECT_EQ(rig.At(i, 0), expected);
        }
    }

    // Out of the luma range, the keyed formatter gives the plain widening order.
    key.yLow = key.yHigh = 255;
    // The highest lookup is 180, so a luma range of 255 to 255 keys nothing, although the chroma
    // of 128 still lies within 100 to 150.
    key.mode = 1;
    KeyRig rig(picture, key);
    RedrawView(rig.binding);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rig.At(i, 0), Pixel(lookups[i], 128, 128));
}

TEST(KeyedFormatters, IsChromaKeyedMatchesTheFormattersTest)
{
    DisplayBinding binding;
    ChromaKeySpec& key = binding.chromaKey;
    key.blockCrLow = 200;
    key.blockCrHigh = 210;
    key.blockCbLow = 20;
    key.blockCbHigh = 30;
    key.pixelCrLow = 100;
    key.pixelCrHigh = 120;
    key.pixelCbLow = 100;
    key.pixelCbHigh = 120;
    key.yLow = 16;
    key.yHigh = 40;
    struct Case {
        std::uint8_t y, cr, cb;
        bool keyed;
    };
    // A pixel is keyed if its chroma is in the block range, or if it is in the pixel range and the
    // luma fits too. Both chroma values have to match: in the last case Cr 205 is within 200 to
    // 210, but Cb 31 is just above 30.
    const Case cases[] = {
        { 200, 205, 25, true }, // block range, any luma
        { 200, 210, 20, true }, // bounds are inclusive
        { 30, 110, 110, true }, // pixel range and luma range
        { 41, 110, 110, false }, // pixel range, luma outside
        { 30, 121, 110, false },
        { 30, 205, 31, false },
    };
    for (const Case& c : cases) {
        // Packs the three values into one decimal number for the trace: 200, 205, 25 shows as
        // 200205025.
        SCOPED_TRACE(c.y * 1000000 + c.cr * 1000 + c.cb);
        EXPECT_EQ(IsChromaKeyed(binding, c.y, c.cr, c.cb), c.keyed);
    }
}

} // namespace

namespace {

TEST(ChromaKeyRecord, ReadsEveryFieldInOrder)
{
    // The mode is a little-endian 32-bit value; ten single bytes follow, with the luma bounds
    // between the block and the pixel bounds. The rising values 10 to 19 expose any two fields
    // that are swapped.
    const std::uint8_t record[video::kChromaKeyRecordSize]
        = { 0x02, 0x00, 0x00, 0x00, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE };
    const video::ChromaKeySpec key = video::ReadChromaKeyRecord(record);
    EXPECT_EQ(key.mode, 2u);
    const std::uint8_t fields[] = { key.blockCrLow, key.blockCrHigh, key.blockCbLow, key.blockCbHigh, key.yLow,
        key.yHigh, key.pixelCrLow, key.pixelCrHigh, key.pixelCbLow, key.pixelCbHigh };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fields[i], 10 + i);
}

} // namespace
