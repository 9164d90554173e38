#include "video/seek/ClipMap.h"

#include <gtest/gtest.h>

namespace video {
namespace {

TEST(ClipMap, MapsVirtualFramesToClipsAndBack)
{
    // Clip 0 plays its file from 0, clip 1 from frame 40 of its file, clip 2 from 5 of its own.
    const ClipEntry clips[] = { { "A.MPG", 0, 0 }, { "B.MPG", 100, 40 }, { "C.MPG", 160, 5 } };
    const ClipMap map(clips, 3);
    struct Case {
        std::int32_t virtualFrame;
        int clip;
        std::int32_t real;
    };
    const Case cases[] = {
        { 0, 0, 0 }, { 99, 0, 99 }, { 100, 1, 40 }, { 159, 1, 99 }, { 160, 2, 5 }, { 1000, 2, 845 },
        { -3, 0, -3 }, // below every clip: clip 0, one to one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtualFrame);
        EXPECT_EQ(map.ClipFor(c.virtualFrame), c.clip);
        EXPECT_EQ(map.RealFrame(c.clip, c.virtualFrame), c.real);
        EXPECT_EQ(map.VirtualFrame(c.clip, c.real), c.virtualFrame);
    }
}

TEST(ClipMap, FrameBelowClipOnePlaysFromClipZeroWithTheSameNumber)
{
    // Clip 0's own first numbers play no part: it maps one to one.
    const ClipEntry clips[] = { { "A.MPG", 10, 30 }, { "B.MPG", 50, 0 } };
    const ClipMap map(clips, 2);
    EXPECT_EQ(map.ClipFor(20), 0);
    EXPECT_EQ(map.RealFrame(0, 20), 20);
    const ClipMap single(clips, 1);
    EXPECT_EQ(single.ClipFor(500), 0);
    EXPECT_EQ(single.RealFrame(0, 500), 500);
    const ClipMap none(nullptr, 3);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.ClipFor(7), 0);
}

} // namespace
} // namespace video
