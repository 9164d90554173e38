#include "video/audio/AudioDevice.h"

#include "platform/sound/NoWaveOut.h"
#include "platform/sound/WaveOutFake.h"
#include "platform/sound/WaveOutInstant.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::ManualClock;
using platform::WaveOutFake;
using video::AudioDevice;

constexpr std::int64_t kWeek = 604'800'000;

// Samples for every channel, as the synthesis filters put them.
void PutSamples(AudioDevice& device, int samplesPerChannel)
{
    for (int i = 0; i < samplesPerChannel; ++i)
        for (int ch = 0; ch < device.Channels(); ++ch)
            device.PutSample(ch, static_cast<std::int16_t>(ch ? -i : i));
}

// One decoded frame's worth of samples per channel, then the decoder's end of the frame.
void PutFrame(AudioDevice& device, int samplesPerChannel)
{
    PutSamples(device, samplesPerChannel);
    device.EndFrame();
}

struct RecordingStrategy final : video::StrategyFilter {
    void Filter(int level) override
    {
        std::lock_guard lock(mutex);
        levels.push_back(level);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<int> levels;
    std::vector<std::thread::id> threads;
};

// Each decoded frame goes to the device at once, and the queue level counts frames: one frame
// whatever its channels and rate, so that the strategy filter's target means the same few hundred
// milliseconds of sound for every movie.
TEST(AudioDevice, HandsEachFrameToTheDeviceAndCountsTheQueueInFrames)
{
    struct Case {
        int channels;
        std::uint32_t rate;
        int samplesPerFrame;
        std::uint32_t unit;
    };
    const Case cases[] = {
        { 2, 22050, 576, 2304 },
        { 1, 22050, 576, 2304 },
        { 2, 44100, 1152, 2304 },
        { 1, 11025, 288, 1152 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " channels at " << c.rate);
        WaveOutFake devices;
        ManualClock clock;
        RecordingStrategy strategy;
        AudioDevice device(devices, clock, c.channels, c.rate, 0);
        ASSERT_EQ(device.Open(0), 1);
        device.SetStrategyManager(&strategy);
        EXPECT_EQ(device.Unit(), c.unit);
        for (int frame = 1; frame <= 4; ++frame) {
            PutFrame(device, c.samplesPerFrame);
            EXPECT_EQ(devices.Stream()->QueuedBlocks(), static_cast<std::uint32_t>(frame));
        }
        EXPECT_EQ(device.Queued(), 4);
        EXPECT_EQ(devices.Written().size(), static_cast<std::size_t>(4 * c.samplesPerFrame * c.channels * 2));
        EXPECT_EQ(device.QueuedBlocks(), -1); // no position played yet

        devices.Stream()->Play(static_cast<std::uint32_t>(c.samplesPerFrame));
        ASSERT_EQ(strategy.levels.size(), 1u);
        EXPECT_EQ(strategy.levels[0], 3);
        EXPECT_NE(strategy.threads[0], std::this_thread::get_id());
        (void)device.Clock(1000.0 / c.rate, true, false, 0, 0); // learns the played position
        EXPECT_EQ(device.QueuedBlocks(), 3);
        devices.Stream()->Play(static_cast<std::uint32_t>(3 * c.samplesPerFrame));
        EXPECT_EQ(strategy.levels, (std::vector<int> { 3, 2, 1, 0 }));
        EXPECT_EQ(device.QueuedBlocks(), 0);
    }
}

TEST(AudioDevice, WritesInterleavedLittleEndianSamples)
{
    WaveOutFake devices;
    ManualClock clock;
    AudioDevice device(devices, clock, 2, 22050, 0);
    ASSERT_EQ(device.Open(22050), 1);
    device.PutSample(0, 0x1234);
    device.PutSample(1, -2);
    device.PutSample(0, 5);
    device.PutSample(1, 6);
    device.Close(); // plays out the partial buffer
    const std::vector<std::uint8_t> expected = { 0x34, 0x12, 0xFE, 0xFF, 5, 0, 6, 0 };
    EXPECT_EQ(devices.Written(), expected);
}

TEST(AudioDevice, ReusesFinishedBuffersAndStopsFeedingOnceDetached)
{
    WaveOutFake devices;
    ManualClock clock;
    RecordingStrategy strategy;
    AudioDevice device(devices, clock, 1, 22050, 0);
    ASSERT_EQ(device.Open(0), 1);
    device.SetStrategyManager(&strategy);
    for (int frame = 0; frame < 3; ++frame)
        PutFrame(device, 576);
    ASSERT_EQ(device.Queued(), 3);
    EXPECT_EQ(device.BuffersAllocated(), 4); // three queued and the one being filled
    devices.Stream()->Play(2 * 576);
    EXPECT_EQ(device.Queued(), 1);
    EXPECT_EQ(strategy.levels, (std::vector<int> { 2, 1 }));
    for (int frame = 0; frame < 2; ++frame) // the finished buffers are taken again
        PutFrame(device, 576);
    EXPECT_EQ(device.BuffersAllocated(), 4);

    device.SetStrategyManager(nullptr); // once detached, the manager is never called again
    devices.Stream()->Play(100'000);
    EXPECT_EQ(strategy.levels.size(), 2u);
    EXPECT_EQ(device.Queued(), 0);
}

// The queued count is changed by the host thread (writes) and the device's thread (completions)
// at the same time; not one change may be lost.
TEST(AudioDevice, QueuedCountSurvivesConcurrentCompletions)
{
    WaveOutFake devices;
    ManualClock clock;
    AudioDevice device(devices, clock, 2, 22050, 0);
    ASSERT_EQ(device.Open(0), 1);
    platform::WaveOutFakeStream* stream = devices.Stream();
    std::atomic<bool> writing = true;
    std::thread player([&] {
        while (writing)
            stream->Play(576);
    });
    for (int frame = 0; frame < 5000; ++frame)
        PutFrame(device, 576);
    writing = false;
    player.join();
    while (stream->QueuedBlocks() > 0)
        stream->Play(1'000'000);
    EXPECT_EQ(device.Queued(), 0);
    EXPECT_EQ(stream->QueuedBlocks(), 0u);
}

// A device may finish a block before its Write returns. The block must already count as queued
// then, or the completion sees the queue below zero.
TEST(AudioDevice, ABlockFinishedInsideWriteNeverTakesTheQueueBelowZero)
{
    struct QueueWatch final : video::StrategyFilter {
        void Filter(int level) override
        {
            levels.push_back(level);
            queued.push_back(device->Queued());
        }
        AudioDevice* device = nullptr;
        std::vector<int> levels;
        std::vector<int> queued;
    };
    platform::WaveOutInstant devices;
    ManualClock clock;
    AudioDevice device(devices, clock, 2, 22050, 0);
    QueueWatch watch;
    watch.device = &device;
    ASSERT_EQ(device.Open(0), 1);
    device.SetStrategyManager(&watch);
    for (int frame = 0; frame < 3; ++frame)
        PutFrame(device, 576);
    EXPECT_EQ(watch.levels, (std::vector<int> { 0, 0, 0 }));
    EXPECT_EQ(watch.queued, (std::vector<int> { 0, 0, 0 }));
    EXPECT_EQ(device.Queued(), 0);
    device.SetStrategyManager(nullptr);
}

TEST(AudioDevice, WithoutADeviceNothingPlaysAndTheClockRunsOnTheSystemTimer)
{
    platform::NoWaveOut devices;
    ManualClock clock(5000);
    AudioDevice device(devices, clock, 2, 22050, 0);
    EXPECT_EQ(device.Open(22050), 0);
    EXPECT_FALSE(device.IsOpen());
    for (int frame = 0; frame < 10; ++frame)
        PutFrame(device, 576);
    EXPECT_EQ(device.Queued(), 0);
    EXPECT_EQ(device.QueuedBlocks(), -1);
    EXPECT_EQ(device.Clock(1 / 22.05, true, false, 0, 1000), 4000);
    clock.Advance(40);
    EXPECT_EQ(device.Clock(1 / 22.05, true, false, 0, 1000), 4040);
}

TEST(AudioDevice, ClockFollowsThePlayedAudioFromTheWeekBase)
{
    WaveOutFake devices;
    ManualClock clock(10'000);
    AudioDevice device(devices, clock, 2, 22050, 0);
    EXPECT_EQ(AudioDevice::ResetClock(&device), kWeek);
    ASSERT_EQ(device.Open(0), 1);
    const double ms = 1 / 22.05;
    const std::int64_t base = 700;
    const std::int64_t offset = 2'000;

    // Before the device reports a position: the system time less the offset.
    EXPECT_EQ(device.Clock(ms, true, false, base, offset), 8'000);
    EXPECT_EQ(device.QueuedBlocks(), -1);
    for (int frame = 0; frame < 20; ++frame)
        PutFrame(device, 576);
    EXPECT_EQ(device.Clock(ms, true, false, base, offset), 8'000);

    // The first position: base + one week + played.
    devices.Stream()->Play(2205);
    EXPECT_EQ(device.Clock(ms, true, false, base, offset), base + kWeek + 100);
    EXPECT_TRUE(device.PositionValid());
    EXPECT_EQ(device.QueuedBlocks(), 17); // 2205 samples: three of the 20 frames played out
    clock.Advance(1'000); // the system timer does not matter while audio plays
    devices.Stream()->Play(2205);
    EXPECT_EQ(device.Clock(ms, true, false, base, offset), base + kWeek + 200);

    // A resync continues from the last reading on the system timer.
    clock.Advance(30);
    EXPECT_EQ(device.Clock(ms, true, true, base, offset), base + kWeek + 230);
    clock.Advance(20);
    EXPECT_EQ(device.Clock(ms, true, true, base, offset), base + kWeek + 250);
    // Audio off keeps it there as well.
    clock.Advance(10);
    EXPECT_EQ(device.Clock(ms, false, false, base, offset), base + kWeek + 260);

    // Back on the played audio with a new base.
    const std::int64_t newBase = 5'000;
    devices.Stream()->Play(2205);
    EXPECT_EQ(device.Clock(ms, true, false, newBase, offset), newBase + kWeek + 300);

    EXPECT_EQ(AudioDevice::ResetClock(nullptr), kWeek);
}

TEST(AudioDevice, AfterAudioEndsTheClockContinuesOnTheSystemTimer)
{
    WaveOutFake devices;
    ManualClock clock(0);
    AudioDevice device(devices, clock, 1, 11025, 0);
    ASSERT_EQ(device.Open(0), 1);
    for (int frame = 0; frame < 9; ++frame)
        PutFrame(device, 288);
    devices.Stream()->Play(1103);
    const double ms = 1 / 11.025;
    EXPECT_EQ(device.Clock(ms, true, false, 0, 0), kWeek + 100);
    devices.Stream()->Play(100'000); // played out, so closing does not wait
    device.Close();
    clock.Advance(500);
    // Audio off: the clock goes on from its last reading with the system timer.
    EXPECT_EQ(device.Clock(ms, false, false, 0, 0), kWeek + 600);
    clock.Advance(5);
    // Once on the system timer, a closed device keeps it there even with audio on.
    EXPECT_EQ(device.Clock(ms, true, false, 0, 0), kWeek + 605);
}

TEST(AudioDevice, CloseWaitsOnceAtMost100MsThenResets)
{
    WaveOutFake devices;
    ManualClock clock(0);
    AudioDevice device(devices, clock, 2, 22050, 0);
    ASSERT_EQ(device.Open(0), 1);
    for (int frame = 0; frame < 3; ++frame) // three frames queued, none played
        PutFrame(device, 576);
    PutSamples(device, 100); // and part of a frame
    ASSERT_EQ(device.Queued(), 3);
    device.Close();
    EXPECT_EQ(clock.Milliseconds(), 100u);
    EXPECT_EQ(devices.Resets(), 3); // at open, after the wait, and in closing
    EXPECT_EQ(devices.Written().size(), 3u * 2304 + 400);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.BuffersAllocated(), 0);
    EXPECT_EQ(device.Queued(), 0);
    EXPECT_EQ(device.QueuedBlocks(), -1);
}

TEST(AudioDevice, StopDropsThePartialBuffer)
{
    WaveOutFake devices;
    ManualClock clock(0);
    AudioDevice device(devices, clock, 2, 22050, 0);
    ASSERT_EQ(device.Open(0), 1);
    for (int frame = 0; frame < 2; ++frame)
        PutFrame(device, 576);
    PutSamples(device, 100);
    device.Stop();
    EXPECT_EQ(devices.Written().size(), 2u * 2304);
    EXPECT_TRUE(devices.Stream() == nullptr);
    EXPECT_FALSE(device.IsOpen());
}

TEST(AudioDevice, FailuresLeaveTheDeviceClosed)
{
    {
        WaveOutFake devices;
        ManualClock clock;
        devices.SetOpenResult(platform::waveresult::kAllocated);
        AudioDevice device(devices, clock, 2, 22050, 0);
        EXPECT_EQ(device.Open(0), 0);
        EXPECT_FALSE(device.IsOpen());
    }
    {
        WaveOutFake devices;
        ManualClock clock;
        devices.SetWriteResult(platform::waveresult::kNoMemory);
        AudioDevice device(devices, clock, 2, 22050, 0);
        ASSERT_EQ(device.Open(0), 1);
        for (int frame = 0; frame < 2; ++frame) // the first frame's write fails
            PutFrame(device, 576);
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(device.Queued(), 0);
        EXPECT_TRUE(devices.Written().empty());
        EXPECT_EQ(device.Clock(1 / 22.05, true, false, 0, 0), 0); // system timer
    }
}

TEST(AudioDevice, ReopeningAtAnotherRateResizesTheBuffers)
{
    WaveOutFake devices;
    ManualClock clock;
    AudioDevice device(devices, clock, 2, 11025, 0);
    ASSERT_EQ(device.Open(0), 1);
    EXPECT_EQ(device.Unit(), 1152u);
    ASSERT_EQ(device.Open(22050), 1);
    EXPECT_EQ(device.Unit(), 2304u);
    EXPECT_EQ(devices.Opens(), 2);
    PutFrame(device, 1152); // 4608 bytes: more than a buffer made for 11025 Hz holds
    EXPECT_EQ(device.Queued(), 1);
    EXPECT_EQ(devices.Written().size(), 4608u);
}

} // namespace
