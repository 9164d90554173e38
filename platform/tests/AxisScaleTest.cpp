#include "platform/input/AxisScale.h"

#include <gtest/gtest.h>

namespace {

using platform::AxisScale;

TEST(AxisScale, MapsIntoTheRangeOutsideTheDeadZone)
{
    struct Case {
        std::int32_t min, max;
        std::uint32_t deadZone;
        std::int32_t raw, expected;
    };
    const Case cases[] = {
        { -100, 100, 0, 0, 0 }, { -100, 100, 0, 32767, 100 }, { -100, 100, 0, -32768, -100 },
        { -100, 100, 0, 16384, 50 }, { -100, 100, 2000, 6553, 0 }, // just inside 20 %
        { -100, 100, 2000, -6553, 0 },
        { -100, 100, 2000, 9830, 12 }, // 30 % of the travel: an eighth of the way past the dead zone
        { -100, 100, 2000, 32767, 100 }, // the bounds are still reached
        { -100, 100, 2000, -32768, -100 }, { 0, 1000, 0, 0, 500 }, // the centre of an offset range
        { -32768, 32767, 0, 0, 0 }, // the raw range as it is
        { -32768, 32767, 0, -32768, -32768 }, { -32768, 32767, 0, 32767, 32767 }, { 0, 1000, 0, -32768, 0 },
        { -100, 100, 10000, 32767, 0 }, // all dead
        { -100, 100, 20000, 32767, 0 }, // clamped to all dead
        { -2147483647 - 1, 2147483647, 0, 32767, 2147483647 }, // the widest range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " dz " << c.deadZone << " raw " << c.raw);
        AxisScale scale;
        scale.SetRange(c.min, c.max);
        scale.SetDeadZone(c.deadZone);
        EXPECT_EQ(scale.Map(c.raw), c.expected);
    }
}

} // namespace
