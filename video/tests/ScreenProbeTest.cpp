/*
 * Checks how a screen's pixel format is recognised, first from a described format and then from
 * raw probe bytes. ProbeScreenFormat is given complete formats, while ClassifyScreenProbe is
 * called directly with bytes that match nothing, to reach its fallback on the desktop depth.
 */
#include "video/display/ScreenProbe.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace video;

TEST(ScreenProbe, ScreensOfEachFormat)
{
    struct Case {
        const char* name;
        platform::PixelFormat format;
        int code;
    };
    // The two 24-bit and the two 32-bit rows differ just in which end holds red, so byte order
    // must be told apart as well as depth.
    const Case cases[] = {
        { "RGB565", platform::PixelFormat::Rgb565(), screenformat::kRgb565 },
        { "RGB555", platform::PixelFormat::Rgb555(), screenformat::kRgb555 },
        { "24-bit blue first", platform::PixelFormat::Rgb24(), screenformat::kBgr24 },
        { "24-bit red first", { 24, 0x0000FF, 0x00FF00, 0xFF0000 }, screenformat::kRgb24 },
        { "32-bit red high", { 32, 0xFF0000, 0x00FF00, 0x0000FF }, screenformat::kXrgb32 },
        { "32-bit red low", { 32, 0x0000FF, 0x00FF00, 0xFF0000 }, screenformat::kXbgr32 },
        { "8-bit palette", platform::PixelFormat::Palette8(), screenformat::kPalette },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProbeScreenFormat(c.format), c.code);
    }
}

TEST(ScreenProbe, UnmatchedBytesFallBackToTheDesktopDepth)
{
    const std::vector<std::uint8_t> noise(80, 0x33);
    // At depth 16 the flag chooses the fallback: false gives 565, true gives 555.
    EXPECT_EQ(ClassifyScreenProbe(noise, false, 16), screenformat::kRgb565);
    EXPECT_EQ(ClassifyScreenProbe(noise, true, 16), screenformat::kRgb555);
    EXPECT_EQ(ClassifyScreenProbe(noise, true, 8), screenformat::kPalette);
    EXPECT_EQ(ClassifyScreenProbe(noise, true, 24), screenformat::kRgb24);
    EXPECT_EQ(ClassifyScreenProbe(noise, true, 32), screenformat::kXbgr32);
    EXPECT_EQ(ClassifyScreenProbe(noise, true, 0), screenformat::kUnknown);
    // A 555 screen that keeps the top bit set still reads as RGB555.
    const std::vector<std::uint8_t> highBit = { 0x00, 0x80, 0x00, 0xFC, 0xE0, 0x83, 0x1F, 0x80, 0xFF, 0xFF };
    // Depth 0 gave kUnknown for the noise above, so this answer has to come from the bytes
    // themselves.
    EXPECT_EQ(ClassifyScreenProbe(highBit, false, 0), screenformat::kRgb555);
}

} // namespace
