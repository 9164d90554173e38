/*
 * Checks that the instant output reports the format it was opened with, passes a block's bytes to
 * its data sink and completes the block before Write returns, running the completion callback
 * ahead of the done flag.
 */
#include "platform/sound/WaveOutInstant.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace platform;

TEST(WaveOutInstant, HandsOverAndFinishesEveryBlockAtOnce)
{
    WaveFormat opened {};
    std::vector<std::uint8_t> received;
    WaveOutInstant devices([&](const WaveFormat& format) { opened = format; },
        [&](const std::uint8_t* data, std::uint32_t bytes) { received.insert(received.end(), data, data + bytes); });
    int completions = 0;
    std::unique_ptr<WaveOut> stream;
    EXPECT_EQ(devices.Count(), 1u);
    ASSERT_EQ(devices.Open(
                  { 8000, 2, 16 },
                  [&](WaveBlock& block) {
                      EXPECT_FALSE(block.done) << "done comes after the callback";
                      ++completions;
                  },
                  stream),
        waveresult::kOk);
    EXPECT_EQ(opened.sampleRate, 8000u);
    EXPECT_EQ(opened.channels, 2);
    // Four bytes are one frame of 16-bit stereo: 2 channels of 2 bytes.
    const std::uint8_t data[] = { 1, 2, 3, 4 };
    WaveBlock block { data, 4 };
    ASSERT_EQ(stream->Write(block), waveresult::kOk);
    // No waiting is needed, because completion is part of the Write call.
    EXPECT_TRUE(block.done);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(received, std::vector<std::uint8_t>(data, data + 4));
}

} // namespace
