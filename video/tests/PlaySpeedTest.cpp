/*
 * Checks the arithmetic of play speed and of option flags with tables of worked cases. A speed is
 * set by Jump, then moved towards its target by one step per Ramp call; option bits are merged
 * under a mask and then adjusted for the player.
 */
#include "video/player/PlaySpeed.h"

#include "video/player/PlayerOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using video::PlaySpeed;

// The step is held between 10 and 10000, with negative values taken as the maximum. The last step
// is shortened to land on the target: from 100 to -50 by 60 gives 40, -20, then -50.
TEST(PlaySpeed, RampsByTheClampedStepWithoutOvershooting)
{
    struct Case {
        int from;
        int target;
        int step;
        std::vector<int> expected; // speed after each ramp call
    };
    const Case cases[] = {
        { 0, 30, 5, { 10, 20, 30, 30 } }, // a step below 10 counts as 10
        { 0, 100, 9999, { 100 } },
        { -9000, 999, 9999, { 999 } },
        { 100, -50, 60, { 40, -20, -50 } },
        { 0, 25000, -3, { 10000, 20000, 25000 } }, // negative steps count as 10,000
        { 0, 25000, 20000, { 10000, 20000, 25000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.target));
        PlaySpeed speed;
        speed.Jump(c.from);
        speed.SetTarget(c.target);
        speed.SetStep(c.step);
        std::vector<int> seen;
        // The expected list sets the number of calls, so the repeated 30 in the first case proves
        // that a further Ramp stays at the target.
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            speed.Ramp();
            seen.push_back(speed.Current());
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(PlaySpeed, SpeedsUpToFourEitherWayCountAsStopped)
{
    struct Case {
        int speed;
        bool stopped;
        int magnitude;
        int divisor;
    };
    // Magnitude drops the sign and Divisor keeps it, but both turn 0 into 1, so dividing by either
    // is possible at a standstill.
    const Case cases[] = {
        { 0, true, 1, 1 },
        { 4, true, 4, 4 },
        { -4, true, 4, -4 },
        { 5, false, 5, 5 },
        { -5, false, 5, -5 },
        { 100, false, 100, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        PlaySpeed speed;
        speed.Jump(c.speed);
        EXPECT_EQ(speed.Stopped(), c.stopped);
        EXPECT_EQ(speed.Magnitude(), c.magnitude);
        EXPECT_EQ(speed.Divisor(), c.divisor);
    }
}

TEST(PlayerOptions, MergesMaskedBitsAndKeepsAudioOffAfterFastMode)
{
    using video::PlayerOptions;
    struct Case {
        std::uint32_t old;
        std::uint32_t mask;
        std::uint32_t values;
        std::uint32_t expected;
    };
    // Bits in the mask come from values, the rest from old: 0x80 with mask 0x1000 gives 0x1080,
    // and ForPlayer then adds 0x10. Clearing 0x1000 later leaves that 0x10 set until a mask names
    // it.
    const Case cases[] = {
        { 0x80, 0x490, 0x480, 0x480 },
        { 0x80, 0x0, 0xFFFF, 0x80 }, // values outside the mask are ignored
        { 0x80, 0x1000, 0x1000, 0x1090 }, // fast mode turns audio off
        { 0x1090, 0x1000, 0x0, 0x90 }, // and audio stays off after it
        { 0x90, 0x10, 0x0, 0x80 },
    };
    // Merge by itself does not add 0x10; only ForPlayer does.
    EXPECT_EQ(PlayerOptions::Merge(0x80, 0x1000, 0x1000), 0x1080u); // the decoder's copy
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        EXPECT_EQ(PlayerOptions::ForPlayer(PlayerOptions::Merge(c.old, c.mask, c.values)), c.expected);
    }
}

} // namespace
