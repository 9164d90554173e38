#include "puzzle/view/FramePace.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using puzzle::FramePace;

// The times at which frames are drawn when the pace is asked every millisecond up to `end`.
std::vector<std::uint32_t> Drawn(FramePace& pace, std::uint32_t from, std::uint32_t end)
{
    std::vector<std::uint32_t> drawn;
    for (std::uint32_t now = from; now < end; ++now) {
        if (pace.Wait(now) == 0)
            drawn.push_back(now);
    }
    return drawn;
}

TEST(FramePace, DrawsSixtyFramesASecondAndSaysHowLongToWait)
{
    FramePace pace;
    EXPECT_EQ(pace.Wait(1000), 0u);
    EXPECT_EQ(pace.Wait(1005), 11u);
    EXPECT_EQ(pace.Wait(1016), 0u);
    EXPECT_EQ(pace.Wait(1017), 16u);
    // Asked all the time, over three seconds: sixty frames in each, never two in one sixtieth.
    const std::vector<std::uint32_t> drawn = Drawn(pace, 1017, 4017);
    ASSERT_EQ(drawn.size(), 180u);
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_GE(drawn[i] - drawn[i - 1], 16u) << i;
}

TEST(FramePace, ALateFrameStartsTheCountAgain)
{
    FramePace pace;
    EXPECT_EQ(pace.Wait(0), 0u);
    EXPECT_EQ(pace.Wait(500), 0u); // long after its time: no burst follows
    EXPECT_EQ(pace.Wait(501), 15u);
    EXPECT_EQ(pace.Wait(516), 0u);
    // The clock wraps without a burst or a stall.
    FramePace wrapping;
    EXPECT_EQ(wrapping.Wait(0xFFFFFFF8u), 0u);
    EXPECT_EQ(wrapping.Wait(0xFFFFFFFFu), 9u);
    EXPECT_EQ(wrapping.Wait(8), 0u);
}

} // namespace
