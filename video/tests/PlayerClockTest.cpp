/*
 * Drives the player clock and the display queue by hand and checks exact values. A ManualClock
 * plays the system timer and FakeAudio shares it, so time moves only when a test calls Advance.
 * Which source the clock follows depends on the audio's output flag, which each test sets before
 * Start.
 */
#include "video/player/PlayerClock.h"

#include "video/player/DisplayQueue.h"
#include "video/tests/PlayerFakes.h"

namespace {

using video::PlayerClock;

TEST(PlayerClock, TimerStartsAtOneWeekAndRunsThroughTheWrap)
{
    platform::ManualClock system(0xFFFFFF00u);
    video::test::FakeAudio audio(system);
    PlayerClock clock(system, audio);
    EXPECT_EQ(clock.Start(), 604'800'000);
    EXPECT_EQ(clock.Now(), 604'800'000);
    // 0xFFFFFF00 + 0x200 leaves the 32-bit timer at 0x100, yet the clock must still see 512 ms
    // elapsed.
    system.Advance(0x200); // the system timer wraps past 0
    EXPECT_EQ(clock.Now(), 604'800'000 + 0x200);
}

TEST(PlayerClock, FollowsTheAudioUntilItEndsThenContinuesOnTheTimer)
{
    platform::ManualClock system(1'000);
    video::test::FakeAudio audio(system);
    audio.output = true;
    PlayerClock clock(system, audio);
    EXPECT_EQ(clock.Start(), 604'800'000);
    system.Advance(500);
    // Start put the offset at 604'799'000, so the audio now reads 1'500 + 604'799'007 =
    // 604'800'507; the timer alone would give 500.
    audio.clockOffset += 7; // the audio clock runs its own way
    EXPECT_EQ(clock.Now(), 604'800'507);
    audio.playedPosition = 604'800'490;
    clock.AudioEnded();
    // The played position becomes the new base, even though it lies 17 ms behind the last reading.
    EXPECT_EQ(clock.Now(), 604'800'490);
    system.Advance(100);
    EXPECT_EQ(clock.Now(), 604'800'590);
    audio.playedPosition = 0;
    clock.AudioEnded(); // only once per stream
    EXPECT_EQ(clock.Now(), 604'800'590);
}

TEST(PlayerClock, FailingAudioClockReadsMinusOne)
{
    platform::ManualClock system(1'000);
    video::test::FakeAudio audio(system);
    audio.output = true;
    audio.failing = true;
    PlayerClock clock(system, audio);
    (void)clock.Start();
    // The audio's -1 must come through unchanged, not be replaced by timer time.
    EXPECT_EQ(clock.Now(), -1);
}

TEST(PlayerClock, RunningTimeCountsFromEachStart)
{
    platform::ManualClock system(0xFFFFFFF0u);
    video::test::FakeAudio audio(system);
    PlayerClock clock(system, audio);
    clock.StartRunning();
    system.Advance(40);
    EXPECT_EQ(clock.RunningTime(), 40);
    clock.StopRunning();
    system.Advance(1000);
    EXPECT_EQ(clock.RunningTime(), 40);
    // A second stop must keep the frozen 40 and not count the 1000 ms since the first.
    clock.StopRunning();
    EXPECT_EQ(clock.RunningTime(), 40);
    clock.StartRunning();
    system.Advance(5);
    EXPECT_EQ(clock.RunningTime(), 5);
}

TEST(DisplayQueue, HoldsAtMost85PicturesOldestFirst)
{
    video::DisplayQueue queue;
    // The queue hands back these same addresses, so the vector is sized once; the 86th picture is
    // for the refused push.
    std::vector<video::PlayerPicture> pictures(86);
    for (int k = 0; k < 86; ++k)
        pictures[static_cast<std::size_t>(k)].displayTime = 1000 + 40 * k;
    EXPECT_EQ(queue.Span(), 0);
    for (int k = 0; k < 85; ++k)
        ASSERT_TRUE(queue.Push(&pictures[static_cast<std::size_t>(k)]));
    EXPECT_TRUE(queue.Full());
    EXPECT_FALSE(queue.Push(&pictures[85]));
    EXPECT_EQ(queue.Depth(), 85);
    // Span is the newest display time minus the oldest: 4360 - 1000 = 3360.
    EXPECT_EQ(queue.Span(), 84 * 40);
    EXPECT_EQ(queue.Pop(), &pictures[0]);
    EXPECT_EQ(queue.Head(), &pictures[1]);
    EXPECT_EQ(queue.Second(), &pictures[2]);
    ASSERT_TRUE(queue.Push(&pictures[85])); // the ring wraps
    EXPECT_EQ(queue.Span(), 84 * 40);
    while (queue.Pop()) { }
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Head(), nullptr);
    EXPECT_EQ(queue.Second(), nullptr);
}

} // namespace
