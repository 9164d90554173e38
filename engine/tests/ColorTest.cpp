/*
 * Checks how Color is packed into 555 and 565 pixels, along with its Clear and its kind ids.
 */
#include "engine/ui/Color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorTest, ConvertsToSixteenBitPixels)
{
    struct Case {
        Color colour;
        std::uint16_t rgb555;
        std::uint16_t rgb565;
    };
    // Low bits are cut off, so 8 leaves 1 in a five-bit channel: 0x8000 + 0x0400 + 0x0020 + 0x0001
    // = 0x8421. The top bit of a 555 pixel is set in each case, whatever the alpha.
    const Case cases[] = {
        { Color(255, 255, 255, 0), 0xFFFF, 0xFFFF },
        { Color(0, 0, 0, 255), 0x8000, 0x0000 },
        { Color(255, 0, 0, 0), 0xFC00, 0xF800 },
        { Color(0, 4, 0, 0), 0x8000, 0x0020 }, // green keeps one more bit in 565
        { Color(8, 8, 8, 0), 0x8421, 0x0841 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour.ToRGB555(), c.rgb555) << int { c.colour.red } << " " << int { c.colour.green };
        EXPECT_EQ(c.colour.ToRGB565(), c.rgb565) << int { c.colour.red } << " " << int { c.colour.green };
    }
    Color cleared(1, 2, 3, 4);
    cleared.Clear();
    EXPECT_EQ(cleared.alpha, 0);
    EXPECT_TRUE(cleared.IsKindOf(0x2057));
    EXPECT_FALSE(cleared.IsKindOf(0x2004));
}

} // namespace
} // namespace engine
