/*
 * Plays blocks of samples on a wave output whose sense of time is a clock moved by hand. A test
 * opens a stream, writes blocks that stay in its own memory, advances the clock and then calls
 * Position or Pump, which brings the stream up to date and completes the blocks played by then.
 * Completed blocks arrive through a callback and are collected in order. With a path, the device
 * also records what was played to a file, which is read once the device is gone.
 */
#include "platform/sound/headless/HeadlessWaveOut.h"

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::ManualClock;
using platform::WaveBlock;
using platform::WaveFormat;
using platform::headless::HeadlessWaveOut;

// 1,000 frames a second, mono: one frame per millisecond keeps the arithmetic readable.
constexpr WaveFormat kFormat { 1000, 1, 16 };

// The stream comes last: closing it completes the blocks still queued, into `done`.
struct Opened {
    std::vector<const WaveBlock*> done;
    // Members are destroyed in reverse order, so the list is still alive when the closing stream
    // calls back.
    std::unique_ptr<platform::WaveOut> stream;
};

void Open(HeadlessWaveOut& device, Opened& opened)
{
    // The callback keeps a reference to opened, so that object must stay in place for as long as
    // the stream is open.
    ASSERT_EQ(device.Open(
                  kFormat,
                  [&opened](WaveBlock& block) {
                      EXPECT_FALSE(block.done) << "done comes after the callback";
                      opened.done.push_back(&block);
                  },
                  opened.stream),
        platform::waveresult::kOk);
}

std::vector<std::uint8_t> FilledSamples(std::size_t frames, std::uint8_t value)
{
    // A frame is two bytes here, 16 bits in one channel. Both bytes get the same value, so 0x11
    // makes samples of 0x1111.
    return std::vector<std::uint8_t>(frames * 2, value);
}

TEST(HeadlessWaveOut, PlaysBlocksAtTheClocksPaceAndStopsAtTheWrittenEnd)
{
    // The clock does not start at zero, which shows that the position counts from the writing of
    // the first block and not from the clock's own origin.
    ManualClock clock(500);
    HeadlessWaveOut device(clock, "");
    Opened opened;
    Open(device, opened);
    const std::vector<std::uint8_t> first = FilledSamples(100, 1), second = FilledSamples(50, 2);
    WaveBlock a { first.data(), static_cast<std::uint32_t>(first.size()) };
    WaveBlock b { second.data(), static_cast<std::uint32_t>(second.size()) };
    ASSERT_EQ(opened.stream->Write(a), platform::waveresult::kOk);
    ASSERT_EQ(opened.stream->Write(b), platform::waveresult::kOk);
    EXPECT_FALSE(a.done);

    struct Step {
        std::uint32_t advance;
        std::uint64_t position;
        std::size_t completed;
    };
    const Step steps[] = {
        { 99, 99, 0 }, // one frame short of the first block
        { 1, 100, 1 }, { 40, 140, 1 }, { 500, 150, 2 }, // the position stops at what was written
    };
    // The clock moves 640 ms in all, but 100 + 50 frames were written, so the last position is
    // 150. The position is asked for before the completed blocks are counted, because that call is
    // what completes them.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.position);
        clock.Advance(step.advance);
        std::uint64_t position = 0;
        ASSERT_EQ(opened.stream->Position(position), platform::waveresult::kOk);
        EXPECT_EQ(position, step.position);
        EXPECT_EQ(opened.done.size(), step.completed);
    }
    EXPECT_TRUE(a.done && b.done);
}

TEST(HeadlessWaveOut, PlaysInRealTimeWhateverTheStepsOfTheClock)
{
    // At 22,050 frames a second one millisecond is 22.05 frames: a clock read every millisecond
    // must come to the same position as one read after the whole second.
    ManualClock clock;
    HeadlessWaveOut device(clock, "");
    // Four bytes a frame, 16 bits in two channels, give 30,000 frames. That is more than the
    // 22,050 played in the second, so the end of the block can't hide a wrong position.
    const std::vector<std::uint8_t> samples(4 * 30000, 0);
    WaveBlock block { samples.data(), static_cast<std::uint32_t>(samples.size()) }; // outlives the stream
    Opened opened;
    ASSERT_EQ(device.Open({ 22050, 2, 16 }, nullptr, opened.stream), platform::waveresult::kOk);
    ASSERT_EQ(opened.stream->Write(block), platform::waveresult::kOk);
    std::uint64_t position = 0;
    for (int ms = 0; ms < 1000; ++ms) {
        clock.Advance(1);
        ASSERT_EQ(opened.stream->Position(position), platform::waveresult::kOk);
    }
    // Rounding down at each millisecond would lose the 0.05 frame every time and end at 22,000.
    EXPECT_EQ(position, 22050u);
}

TEST(HeadlessWaveOut, PumpCompletesPlayedBlocksWithoutAQuestion)
{
    // A player waiting for its queue to empty only asks for the queue, never for the position.
    ManualClock clock;
    HeadlessWaveOut device(clock, "");
    Opened opened;
    Open(device, opened);
    const std::vector<std::uint8_t> samples = FilledSamples(20, 0);
    WaveBlock block { samples.data(), static_cast<std::uint32_t>(samples.size()) };
    ASSERT_EQ(opened.stream->Write(block), platform::waveresult::kOk);
    clock.Advance(20);
    // Moving the clock completes nothing by itself; the block of 20 frames is finished by the Pump
    // that follows.
    EXPECT_TRUE(opened.done.empty());
    device.Pump();
    EXPECT_EQ(opened.done.size(), 1u);
    opened.stream.reset();
    device.Pump(); // a closed stream is no longer reached
}

TEST(HeadlessWaveOut, AnEmptyQueueBanksNoTimeAndPauseHoldsThePosition)
{
    ManualClock clock;
    HeadlessWaveOut device(clock, "");
    const std::vector<std::uint8_t> samples = FilledSamples(100, 0);
    WaveBlock block { samples.data(), static_cast<std::uint32_t>(samples.size()) }; // outlives the stream
    Opened opened;
    Open(device, opened);
    // If this time were credited to the stream, the block of 100 frames would count as played the
    // moment it was written.
    clock.Advance(1000); // silence before the first block
    ASSERT_EQ(opened.stream->Write(block), platform::waveresult::kOk);
    std::uint64_t position = 0;
    ASSERT_EQ(opened.stream->Position(position), platform::waveresult::kOk);
    EXPECT_EQ(position, 0u);
    clock.Advance(30);
    ASSERT_EQ(opened.stream->Pause(), platform::waveresult::kOk);
    clock.Advance(500);
    ASSERT_EQ(opened.stream->Restart(), platform::waveresult::kOk);
    clock.Advance(10);
    ASSERT_EQ(opened.stream->Position(position), platform::waveresult::kOk);
    // 30 ms before the pause and 10 ms after the restart; the 500 ms in between do not count.
    EXPECT_EQ(position, 40u);
}

TEST(HeadlessWaveOut, RecordsWhatWasPlayedButNotWhatAResetCut)
{
    const testsupport::TempFolder folder;
    const std::filesystem::path path = folder.File("waveout.wav");
    {
        ManualClock clock;
        HeadlessWaveOut device(clock, path.string());
        Opened opened;
        Open(device, opened);
        const std::vector<std::uint8_t> heard = FilledSamples(10, 0x11), cut = FilledSamples(10, 0x22);
        WaveBlock a { heard.data(), static_cast<std::uint32_t>(heard.size()) };
        WaveBlock b { cut.data(), static_cast<std::uint32_t>(cut.size()) };
        ASSERT_EQ(opened.stream->Write(a), platform::waveresult::kOk);
        ASSERT_EQ(opened.stream->Write(b), platform::waveresult::kOk);
        // The first block of 10 frames is played out and the second is halfway through when the
        // reset cuts it.
        clock.Advance(15);
        device.Pump();
        ASSERT_EQ(opened.stream->Reset(), platform::waveresult::kOk);
        EXPECT_EQ(opened.done.size(), 2u) << "a reset completes every queued block";
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // A header of 44 bytes and the first block's 10 frames of two bytes. The cut block leaves
    // nothing, not even the part the clock had already passed.
    ASSERT_EQ(file.size(), 44u + 20u);
    EXPECT_EQ(file[44], 0x11);
    EXPECT_EQ(file.back(), 0x11);
}

} // namespace
