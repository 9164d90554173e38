/*
 * Checks DisplayTiming against times worked out by hand. Stamps count 90,000 ticks a second,
 * display times are milliseconds added to a clock base, and the frame rate is in hundredths, so
 * 2500 means 25 pictures a second. Each test sets the rate, clock base and frame base on an object
 * of its own before asking for times, since a missing clock base or an unusable rate gives
 * kNoTime.
 */
#include "video/player/DisplayTiming.h"

#include <gtest/gtest.h>

namespace {

using video::DisplayTiming;

constexpr std::int64_t kBase = 604'800'000;

TEST(DisplayTiming, CorrectsStampsAgainstTheReference)
{
    struct Step {
        const char* name;
        std::int32_t frame;
        std::uint32_t stamp;
        std::uint32_t expected;
    };
    // 25 pictures a second: 3,600 ticks a frame.
    const Step steps[] = {
        { "first stamp becomes the reference", 10, 100'000, 100'000 },
        { "on the prediction", 11, 103'600, 103'600 },
        { "off by 4: the new reference", 12, 107'204, 107'204 },
        { "off by 5 from the new reference: predicted", 13, 110'809, 110'804 },
        { "missing stamp: predicted", 14, 0, 114'404 },
        { "a frame before the reference restarts it", 2, 7'200, 7'200 },
        { "off by -4 from the restarted reference", 3, 10'796, 10'796 },
        { "far off: predicted", 4, 50'000, 14'396 },
    };
    // One object serves all the steps, so their order matters. Frame 12 is predicted at 107,200;
    // its stamp of 107,204 is near enough to become the reference, which puts frame 13 at 110,804
    // and rejects 110,809.
    DisplayTiming timing;
    timing.SetFrameRate(2500);
    EXPECT_EQ(timing.TicksPerFrame(), 3600u);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(timing.CorrectStamp(s.frame, s.stamp), s.expected);
    }
}

TEST(DisplayTiming, TimesPicturesByStampOrFrameRate)
{
    struct Case {
        const char* name;
        std::int32_t frameBase;
        std::int32_t delay;
        std::int32_t frame;
        std::uint32_t stamp;
        int speed;
        std::int64_t expected; // after the clock base
    };
    // By stamp, 90,000 / 90 = 1000 ms; counted from frame base 0, frame 25 would come at 1040, so
    // the two ways cannot be confused. Without a stamp, (10 - 9 + 1) frames of 40 ms make 80.
    const Case cases[] = {
        { "stamp of one second", 0, 0, 25, 90'000, 100, 1000 },
        { "stamp at double speed", 0, 0, 25, 90'000, 200, 500 },
        { "stamp with audio delay", 0, 30, 25, 90'000, 100, 1030 },
        { "no stamp: second frame after the base", 9, 0, 10, 0, 100, 80 },
        { "no stamp at double speed", 9, 0, 10, 0, 200, 40 },
        { "no stamp with audio delay", 9, -20, 10, 0, 100, 60 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTiming timing;
        timing.SetFrameRate(2500);
        timing.SetClockBase(kBase);
        timing.SetFrameBase(c.frameBase);
        timing.SetAudioDelay(c.delay);
        EXPECT_EQ(timing.ForwardTime(c.frame, c.stamp, c.speed), kBase + c.expected);
        EXPECT_EQ(timing.LastDisplayTime(), kBase + c.expected);
    }
}

TEST(DisplayTiming, StreamWithoutStampsIsTimedFromTheFrameBase)
{
    DisplayTiming timing;
    timing.SetFrameRate(2997);
    timing.SetClockBase(kBase);
    timing.SetFrameBase(499); // play starts at frame 500 after a seek
    for (std::int32_t frame = 500; frame < 504; ++frame) {
        SCOPED_TRACE(frame);
        // One division after the multiplying keeps rounding from adding up: frame 500 gives
        // 200,000 / 2997 = 66 and frame 503 gives 500,000 / 2997 = 166.
        EXPECT_EQ(timing.ForwardTime(frame, 0, 100), kBase + 100 * (frame - 499 + 1) * 1000 / 2997);
    }
}

TEST(DisplayTiming, BackwardPlayCountsDownFromTheFrameBase)
{
    DisplayTiming timing;
    timing.SetFrameRate(2500);
    timing.SetClockBase(kBase);
    timing.SetFrameBase(20);
    // (20 - 18 + 1) frames of 40 ms make 120; the frame base itself is one period away, halved to
    // 20 at double speed.
    EXPECT_EQ(timing.BackwardTime(18, -100), kBase + 120);
    EXPECT_EQ(timing.BackwardTime(20, -200), kBase + 20);
}

TEST(DisplayTiming, WithoutClockBaseOrRateThereIsNoTime)
{
    DisplayTiming timing;
    timing.SetFrameRate(2500);
    EXPECT_EQ(timing.ForwardTime(3, 90'000, 100), DisplayTiming::kNoTime);
    EXPECT_EQ(timing.BackwardTime(3, -100), DisplayTiming::kNoTime);

    // A reserved frame-rate code leaves the rate unknown: no division by it.
    timing.SetFrameRate(0);
    // With the clock base now set, only the missing rate can lead to kNoTime.
    timing.SetClockBase(kBase);
    timing.SetFrameBase(0);
    EXPECT_EQ(timing.TicksPerFrame(), 0u);
    EXPECT_EQ(timing.ForwardTime(3, 0, 100), DisplayTiming::kNoTime);
    EXPECT_EQ(timing.FramePeriod(1), 0);
    timing.SetFrameRate(-1);
    EXPECT_EQ(timing.BackwardTime(3, -100), DisplayTiming::kNoTime);
}

} // namespace
