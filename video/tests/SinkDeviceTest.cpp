#include "video/audio/SinkDevice.h"

#include "platform/sound/NoWaveOut.h"

#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::ManualClock;
using video::SinkDevice;

struct FakeSink final : video::AudioSink {
    void Stop() override
    {
        ++stops;
        if (onStop)
            onStop();
    }
    std::uint32_t Start(const video::SinkFormat& f, video::SinkCallback cb, void* ctx) override
    {
        ++starts;
        stopsBeforeStart = stops;
        format = f;
        callback = cb;
        context = ctx;
        return startResult;
    }
    std::uint32_t Call(video::AudioSinkStream* stream, std::uint32_t played = 0)
    {
        std::atomic<std::uint32_t> counter = played;
        const std::uint32_t result = callback(context, stream, &counter);
        EXPECT_EQ(counter.load(), 0u); // taken by the callback
        return result;
    }

    std::uint32_t startResult = 0;
    int starts = 0, stops = 0, stopsBeforeStart = -1;
    video::SinkFormat format;
    video::SinkCallback callback = nullptr;
    void* context = nullptr;
    std::function<void()> onStop;
};

// A sink stream that hands out the writable space in two regions, the first `firstLimit` bytes
// long, and keeps what was copied.
struct FakeStream final : video::AudioSinkStream {
    std::uint32_t GetPlayed(std::uint32_t& bytes) override
    {
        ++playedQueries;
        bytes = playedResult == 0 ? pendingPlayed : 0;
        pendingPlayed = 0;
        return playedResult;
    }
    std::uint32_t Lock(std::uint32_t length, std::uint8_t*& first, std::uint32_t& firstLength, std::uint8_t*& second,
        std::uint32_t& secondLength) override
    {
        ++locks;
        if (onLock)
            onLock();
        firstRegion.assign(std::min(length, firstLimit), 0);
        secondRegion.assign(length - firstRegion.size() + extraSecond, 0);
        first = firstRegion.data();
        firstLength = static_cast<std::uint32_t>(firstRegion.size());
        second = secondRegion.empty() ? nullptr : secondRegion.data();
        secondLength = static_cast<std::uint32_t>(secondRegion.size());
        return lockResult;
    }
    std::uint32_t Unlock(
        std::uint8_t* first, std::uint32_t firstLength, std::uint8_t* second, std::uint32_t secondLength) override
    {
        received.insert(received.end(), first, first + firstLength);
        if (second)
            received.insert(received.end(), second, second + secondLength);
        return 0;
    }
    std::uint32_t Commit() override
    {
        ++commits;
        return 0;
    }

    std::uint32_t firstLimit = 1000;
    std::uint32_t extraSecond = 0; // a sink that offers more space than was asked for
    std::uint32_t lockResult = 0;
    std::uint32_t playedResult = 0;
    std::uint32_t pendingPlayed = 0;
    int playedQueries = 0, locks = 0, commits = 0;
    std::vector<std::uint8_t> firstRegion, secondRegion, received;
    std::function<void()> onLock;
};

struct LevelRecorder final : video::StrategyFilter {
    void Filter(int level) override { levels.push_back(level); }
    std::vector<int> levels;
};

struct SinkRig {
    FakeSink sink;
    FakeStream stream;
    platform::NoWaveOut devices; // a sink device never uses wave-out
    ManualClock clock;
    SinkDevice device { sink, devices, clock, 2, 22050, 0 };
    std::vector<std::uint8_t> written;

    // Five stereo frames of 576 samples: one full buffer of 11,520 bytes handed over.
    // One stereo frame of 576 samples a channel: 576 blocks, handed over in a buffer of its own.
    void WriteOneFrame(int seed)
    {
        for (int i = 0; i < 576; ++i) {
            for (int ch = 0; ch < 2; ++ch) {
                const auto sample = static_cast<std::int16_t>(seed + i * 2 + ch);
                device.PutSample(ch, sample);
                written.push_back(static_cast<std::uint8_t>(sample));
                written.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8));
            }
        }
        device.EndFrame();
    }

    // Starts a callback on another thread and returns once it is blocked inside the stream's
    // Lock, holding the device's lock word, until `release` is set.
    std::thread CallbackHeldInsideLock()
    {
        std::promise<void> entered;
        std::shared_future<void> released = release.get_future().share();
        bool gated = false;
        stream.onLock = [&entered, released, gated]() mutable {
            if (std::exchange(gated, true))
                return;
            entered.set_value();
            released.wait();
        };
        std::thread sinkThread([this] { sink.Call(&stream); });
        entered.get_future().wait();
        return sinkThread;
    }
    std::promise<void> release;
};

TEST(SinkFormat, PinsTheRecord)
{
    const std::array<std::uint8_t, 40> expected = { 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0,
        0, 0, 2, 0, 0, 0, 0x44, 0xAC, 0, 0, 4, 0, 0, 0, 16, 0, 0, 0 };
    const video::SinkFormat format = video::SinkFormat::Make(2, 22050);
    EXPECT_EQ(format.bytes, expected);
    EXPECT_EQ(format.Channels(), 2);
    EXPECT_EQ(format.BlockAlign(), 4);
}

TEST(SinkDevice, OpenStopsThenStartsAndFailureLeavesItClosed)
{
    for (std::uint32_t result : { 0x80000000u, 0x40000000u, 0xC0000005u }) {
        SinkRig f;
        f.sink.startResult = result;
        EXPECT_EQ(f.device.Open(0), 0);
        EXPECT_EQ(f.sink.Call(&f.stream), 0u);
        f.WriteOneFrame(0);
        EXPECT_FALSE(f.device.IsOpen());
        EXPECT_EQ(f.stream.locks, 0);
    }
    SinkRig f;
    f.sink.startResult = 0x00000001; // success codes may be non-zero
    ASSERT_EQ(f.device.Open(11025), 1);
    EXPECT_EQ(f.sink.stopsBeforeStart, 1);
    EXPECT_EQ(f.sink.context, &f.device);
    EXPECT_EQ(f.sink.format.bytes, video::SinkFormat::Make(2, 11025).bytes);
}

TEST(SinkDevice, SamplesWaitForTheSinkStream)
{
    SinkRig f;
    ASSERT_EQ(f.device.Open(0), 1);
    EXPECT_FALSE(f.device.IsOpen());
    f.WriteOneFrame(0); // no stream yet: dropped
    EXPECT_EQ(f.device.Queued(), 0);
    f.sink.Call(&f.stream);
    EXPECT_TRUE(f.device.IsOpen());
    f.WriteOneFrame(0);
    EXPECT_EQ(f.device.Queued(), 1);
}

TEST(SinkDevice, CopiesBuffersThroughSplitRegionsAndRetiresThemWhenPlayed)
{
    SinkRig f;
    LevelRecorder strategy;
    f.device.SetStrategyManager(&strategy);
    ASSERT_EQ(f.device.Open(0), 1);
    f.sink.Call(&f.stream);
    f.WriteOneFrame(7);
    f.WriteOneFrame(9000);
    ASSERT_EQ(f.device.Queued(), 2);

    f.sink.Call(&f.stream);
    EXPECT_EQ(f.stream.received, f.written);
    EXPECT_EQ(f.stream.commits, 1);
    EXPECT_EQ(f.device.WrittenBlocks(), 2 * 576);
    EXPECT_EQ(f.device.Queued(), 2);

    // The sink reports the first frame played: 400 blocks by its counter and 176 by bytes.
    f.stream.pendingPlayed = 176 * 4;
    f.sink.Call(&f.stream, 400);
    EXPECT_EQ(f.device.PlayedBlocks(), 576);
    EXPECT_EQ(f.device.Queued(), 1);
    f.WriteOneFrame(0); // its buffer is free again
    EXPECT_EQ(f.device.BuffersAllocated(), 3);
    EXPECT_EQ(strategy.levels, (std::vector<int> { 0, 2, 1 })); // queued frames after each callback
}

TEST(SinkDevice, ClockFromThePlayedBlocks)
{
    SinkRig f;
    ASSERT_EQ(f.device.Open(0), 1);
    f.clock.Set(3000);
    EXPECT_EQ(f.device.Clock(1 / 22.05, true, false, 400, 0), 3000); // no stream yet
    f.sink.Call(&f.stream);
    f.stream.pendingPlayed = 4 * 4410; // 4,410 blocks, counted as 2,205 samples
    EXPECT_EQ(f.device.Clock(1 / 22.05, true, false, 400, 0), 400 + video::AudioDevice::kWeekMs + 100);
    f.stream.playedResult = video::kSinkNoPosition;
    EXPECT_EQ(f.device.Clock(1 / 22.05, true, false, 400, 0), -1);
}

// The callback and the clock skip their work while the other side holds the lock word.
TEST(SinkDevice, SplitLockSkipsWhileHeld)
{
    SinkRig f;
    ASSERT_EQ(f.device.Open(0), 1);
    f.sink.Call(&f.stream);
    f.WriteOneFrame(0);
    std::thread sinkThread = f.CallbackHeldInsideLock(); // the sink's thread now holds the lock

    FakeStream other;
    f.sink.Call(&other); // a second callback finds the lock taken and copies nothing
    EXPECT_EQ(other.locks, 0);
    const int queries = f.stream.playedQueries;
    f.device.Clock(1 / 22.05, true, false, 0, 0); // and so does the clock
    EXPECT_EQ(f.stream.playedQueries + other.playedQueries, queries);

    f.release.set_value();
    sinkThread.join();
    EXPECT_EQ(f.stream.received, f.written);
}

// Closing stops the sink and waits for a callback that is still copying before freeing the
// buffers it copies from.
TEST(SinkDevice, CloseWaitsForARunningCallback)
{
    SinkRig f;
    ASSERT_EQ(f.device.Open(0), 1);
    f.sink.Call(&f.stream);
    f.WriteOneFrame(3);
    std::promise<void> stopped;
    std::atomic<bool> closed = false;
    std::thread sinkThread = f.CallbackHeldInsideLock();
    f.sink.onStop = [&] { stopped.set_value(); };
    std::thread closer([&] {
        f.device.Close();
        closed = true;
    });
    stopped.get_future().wait(); // Close is under way and must now wait for the callback
    EXPECT_FALSE(closed);
    f.release.set_value();
    sinkThread.join();
    closer.join();
    f.sink.onStop = nullptr;
    EXPECT_TRUE(closed);
    EXPECT_EQ(f.stream.received, f.written); // copied from live buffers
    EXPECT_EQ(f.device.BuffersAllocated(), 0);
    EXPECT_EQ(f.device.Queued(), 0);
    EXPECT_FALSE(f.device.IsOpen());
}

TEST(SinkDevice, RefusedLockStopsCopyingUntilTheNextCallback)
{
    SinkRig f;
    ASSERT_EQ(f.device.Open(0), 1);
    f.sink.Call(&f.stream);
    f.WriteOneFrame(1);
    f.stream.lockResult = 0x80004005u;
    f.sink.Call(&f.stream);
    EXPECT_EQ(f.device.WrittenBlocks(), 0);
    EXPECT_EQ(f.stream.commits, 0);
    f.stream.lockResult = 0;
    f.stream.received.clear();
    f.sink.Call(&f.stream);
    EXPECT_EQ(f.stream.received, f.written);
    EXPECT_EQ(f.stream.commits, 1);
}

TEST(SinkDevice, RegionsLargerThanTheBufferCopyOnlyTheBuffer)
{
    SinkRig f;
    ASSERT_EQ(f.device.Open(0), 1);
    f.sink.Call(&f.stream);
    f.WriteOneFrame(5);
    f.stream.extraSecond = 4096;
    f.sink.Call(&f.stream);
    ASSERT_EQ(f.stream.received.size(), f.written.size() + 4096);
    EXPECT_TRUE(std::equal(f.written.begin(), f.written.end(), f.stream.received.begin()));
    EXPECT_EQ(f.device.WrittenBlocks(), 576);
}

} // namespace
