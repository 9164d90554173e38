/*
 * Checks the fake wave output that other tests can drive by hand, and the output that has no
 * device at all. Blocks are queued with Write, and time passes only when the test calls Play with
 * a number of samples. A block finished by Play, Reset or Close goes first to the callback and is
 * marked done after it.
 */
#include "platform/sound/WaveOutFake.h"

#include "platform/sound/NoWaveOut.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using namespace platform;

// The position counts samples across blocks, not bytes: at 4 bytes per stereo sample a 400-byte
// block holds 100.
TEST(WaveOutFake, CompletesPlayedBlocksOnAnotherThreadAndCountsPosition)
{
    WaveOutFake devices;
    const std::thread::id host = std::this_thread::get_id();
    std::vector<std::thread::id> callbackThreads;
    std::vector<bool> doneInCallback; // the owner may reuse a done block: done comes last
    std::unique_ptr<WaveOut> stream;
    ASSERT_EQ(devices.Open(
                  { 11025, 2, 16 },
                  [&](WaveBlock& block) {
                      callbackThreads.push_back(std::this_thread::get_id());
                      doneInCallback.push_back(block.done);
                  },
                  stream),
        waveresult::kOk);
    std::vector<std::uint8_t> data(400, 7); // 100 stereo samples per block
    WaveBlock first { data.data(), 400 };
    WaveBlock second { data.data(), 400 };
    ASSERT_EQ(stream->Write(first), waveresult::kOk);
    ASSERT_EQ(stream->Write(second), waveresult::kOk);
    EXPECT_FALSE(first.done);

    // Finishes the first block's 100 samples and 50 of the second's. The checks that follow read
    // what the callback stored without a lock, so they count on the callback having run before
    // Play returns.
    devices.Stream()->Play(150);
    std::uint64_t position = 0;
    ASSERT_EQ(stream->Position(position), waveresult::kOk);
    EXPECT_EQ(position, 150u);
    EXPECT_TRUE(first.done);
    EXPECT_FALSE(second.done);
    ASSERT_EQ(callbackThreads.size(), 1u);
    EXPECT_NE(callbackThreads[0], host);

    devices.Stream()->Play(500); // only the queued 50 samples play
    ASSERT_EQ(stream->Position(position), waveresult::kOk);
    EXPECT_EQ(position, 200u);
    EXPECT_TRUE(second.done);
    // Two blocks of 400 bytes; both point at the same data, yet each write is kept.
    EXPECT_EQ(devices.Written().size(), 800u);
    EXPECT_EQ(doneInCallback, std::vector<bool>({ false, false }));
}

TEST(WaveOutFake, ResetAndCloseFinishEveryQueuedBlock)
{
    WaveOutFake devices;
    int completions = 0;
    std::unique_ptr<WaveOut> stream;
    ASSERT_EQ(devices.Open(
                  { 22050, 1, 16 },
                  [&](WaveBlock& block) {
                      EXPECT_FALSE(block.done) << "done comes after the callback";
                      ++completions;
                  },
                  stream),
        waveresult::kOk);
    std::vector<std::uint8_t> data(64);
    WaveBlock a { data.data(), 64 };
    WaveBlock b { data.data(), 64 };
    ASSERT_EQ(stream->Write(a), waveresult::kOk);
    // Plays 10 of the block's 32 samples, so Reset has to finish a block that is partly played.
    devices.Stream()->Play(10);
    ASSERT_EQ(stream->Reset(), waveresult::kOk);
    EXPECT_TRUE(a.done);
    EXPECT_EQ(completions, 1);
    // Starts at 99 so that the zero after the reset must come from the call.
    std::uint64_t position = 99;
    ASSERT_EQ(stream->Position(position), waveresult::kOk);
    EXPECT_EQ(position, 0u);
    // The stream takes blocks again after a reset, but refuses them once it is closed.
    ASSERT_EQ(stream->Write(b), waveresult::kOk);
    ASSERT_EQ(stream->Close(), waveresult::kOk);
    EXPECT_TRUE(b.done);
    EXPECT_EQ(completions, 2);
    EXPECT_NE(stream->Write(b), waveresult::kOk);
}

TEST(WaveOutFake, ScriptedFailures)
{
    WaveOutFake devices;
    std::unique_ptr<WaveOut> stream;
    devices.SetOpenResult(waveresult::kAllocated);
    EXPECT_EQ(devices.Open({ 22050, 1, 16 }, nullptr, stream), waveresult::kAllocated);
    EXPECT_EQ(stream, nullptr);
    // With opening allowed again, the refusal of three channels comes from the format and not from
    // the script.
    devices.SetOpenResult(waveresult::kOk);
    EXPECT_EQ(devices.Open({ 22050, 3, 16 }, nullptr, stream), waveresult::kBadFormat);
    // Set before the stream is opened, and it must affect writes alone: the open still succeeds.
    devices.SetWriteResult(waveresult::kNoMemory);
    ASSERT_EQ(devices.Open({ 22050, 1, 16 }, nullptr, stream), waveresult::kOk);
    std::uint8_t byte = 0;
    WaveBlock block { &byte, 1 };
    EXPECT_EQ(stream->Write(block), waveresult::kNoMemory);
}

// A caller must be able to tell that there is no sound from the count of zero or from kNoDriver,
// and gets no stream.
TEST(NoWaveOut, HasNoDeviceAndRefusesToOpen)
{
    NoWaveOut devices;
    std::unique_ptr<WaveOut> stream;
    EXPECT_EQ(devices.Count(), 0u);
    EXPECT_EQ(devices.Open({ 22050, 1, 16 }, nullptr, stream), waveresult::kNoDriver);
    EXPECT_EQ(stream, nullptr);
}

} // namespace
