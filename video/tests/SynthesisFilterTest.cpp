/*
 * These tests run the audio synthesis filter block by block and look at the 16-bit samples it puts
 * out. Init takes the output channel, the stream's frequency index, a quality and a gain; a caller
 * then writes subband values into Inputs() and calls Run, which passes samples to a SampleOutput.
 * A recorder keeps them per channel, so the tests can check counts, audible subbands, clamping and
 * the silence after a new Init. The last test checks the symmetry of the window table by itself.
 */
#include "video/audio/SynthesisFilter.h"

#include "video/audio/SynthesisWindow.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using video::SynthesisFilter;

// Samples are appended to the vector of their channel, across several Run calls. There are two
// vectors, so the channel given to Init must be 0 or 1.
struct SampleRecorder final : video::SampleOutput {
    void PutSample(int channel, std::int16_t sample) override { samples[channel].push_back(sample); }
    std::vector<std::int16_t> samples[2];
};

constexpr double kGain = 32767.0;
// Indexed by the frequency index passed to Init, so the order matters: 0 is 44100, 1 is 48000 and
// 2 is 32000.
constexpr int kStreamRates[] = { 44100, 48000, 32000 };

// Every configuration plays at its rate: whole seconds of blocks (a block is 32 samples of the
// stream) give exactly as many seconds of output, and the kept subbands lie below its Nyquist
// frequency.
TEST(SynthesisFilter, OutputRatesAndSampleCounts)
{
    struct Case {
        int quality, frequencyIndex;
        std::uint32_t rate;
        int limit;
    };
    const Case cases[] = {
        { 1, 0, 22050, 15 },
        { 1, 1, 11025, 6 },
        { 1, 2, 11025, 10 },
        { 0, 0, 11025, 7 },
        { 0, 1, 8000, 4 },
        { 0, 2, 8000, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quality " << c.quality << " fs " << c.frequencyIndex);
        SynthesisFilter filter;
        ASSERT_TRUE(filter.Init(1, c.frequencyIndex, c.quality, kGain));
        EXPECT_EQ(filter.OutputRate(), c.rate);
        EXPECT_EQ(filter.SubbandLimit(), c.limit);
        // The 32 subbands share half the stream rate, so each is rate / 64 wide. With limit 15 at
        // 44100 the kept bands end at 15 * 44100 / 64 = 10336 Hz, below the 11025 Hz that a 22050
        // Hz output can carry.
        EXPECT_LE(c.limit * kStreamRates[c.frequencyIndex] / 64.0, c.rate / 2.0);
        SampleRecorder out;
        // 8 seconds of a 44.1 kHz stream are a whole number of blocks; 2 seconds of the others.
        const int seconds = c.frequencyIndex == 0 ? 8 : 2;
        for (int i = 0; i < seconds * kStreamRates[c.frequencyIndex] / 32; ++i)
            filter.Run(out);
        EXPECT_EQ(out.samples[1].size(), seconds * c.rate);
        EXPECT_TRUE(out.samples[0].empty());
    }
}

TEST(SynthesisFilter, FramesAt44kHz)
{
    for (int quality : { 0, 1 }) {
        SynthesisFilter filter;
        ASSERT_TRUE(filter.Init(0, 0, quality, kGain));
        SampleRecorder out;
        for (int i = 0; i < 36; ++i) // one layer II frame: 1152 samples
            filter.Run(out);
        // Quality 1 halves the 44100 rate and quality 0 quarters it: 1152 samples become 576 or
        // 288. The recorder is not emptied, so the later check counts both frames: 1536 samples
        // become 768 or 384.
        EXPECT_EQ(out.samples[0].size(), quality ? 576u : 288u);
        for (int i = 0; i < 12; ++i) // one layer I frame: 384 samples
            filter.Run(out);
        EXPECT_EQ(out.samples[0].size(), quality ? 768u : 384u);
    }
}

TEST(SynthesisFilter, RefusesUnknownConfigurations)
{
    // Each pair has one value out of range. After the refusal the inputs can still be written and
    // Run called, but no sample may come out.
    for (auto [quality, fs] : { std::pair { 2, 0 }, std::pair { -1, 0 }, std::pair { 0, 3 } }) {
        SynthesisFilter filter;
        EXPECT_FALSE(filter.Init(0, fs, quality, kGain));
        SampleRecorder out;
        filter.Inputs()[0] = 1.f;
        filter.Run(out);
        EXPECT_TRUE(out.samples[0].empty());
    }
}

// Feeds one subband and returns what channel 0 received. The sign alternates per block and the
// size climbs in sevenths: amplitude 0.5 gives 0.071, -0.143, 0.214 and so on, starting again
// after seven blocks. Init's result is not checked, so pass a valid configuration; a refused one
// yields an empty vector.
std::vector<std::int16_t> Synthesise(int quality, int fs, int subband, float amplitude, int blocks)
{
    SynthesisFilter filter;
    filter.Init(0, fs, quality, kGain);
    SampleRecorder out;
    for (int i = 0; i < blocks; ++i) {
        filter.Inputs()[subband] = (i % 2 ? -amplitude : amplitude) * (i % 7 + 1) / 7.f;
        filter.Run(out);
    }
    return out.samples[0];
}

TEST(SynthesisFilter, SubbandsAtOrAboveTheLimitHaveNoEffect)
{
    struct Case {
        int quality, fs, subband;
        bool heard;
    };
    // The cases sit on both sides of each limit: limit 15 keeps subbands 0 to 14, so 14 is heard
    // and 15 is not.
    const Case cases[] = {
        { 1, 0, 14, true },
        { 1, 0, 15, false },
        { 1, 0, 31, false },
        { 0, 0, 6, true },
        { 0, 0, 7, false },
        { 1, 1, 5, true },
        { 1, 1, 6, false },
        { 0, 1, 4, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quality " << c.quality << " fs " << c.fs << " subband " << c.subband);
        const auto samples = Synthesise(c.quality, c.fs, c.subband, 0.5f, 64);
        const bool heard = std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(SynthesisFilter, OvershootIsClampedNotWrapped)
{
    for (int quality : { 0, 1 }) {
        for (int fs : { 0, 1, 2 }) {
            SCOPED_TRACE(::testing::Message() << "quality " << quality << " fs " << fs);
            const auto quiet = Synthesise(quality, fs, 1, 0.01f, 80);
            // The loud input is a million times the quiet one, so a quiet sample of 10 would
            // become about ten million and must stop at 32767. Quiet samples from -9 to 9 are left
            // out, as rounding hides their true size.
            const auto loud = Synthesise(quality, fs, 1, 10000.f, 80);
            ASSERT_EQ(quiet.size(), loud.size());
            int clamped = 0;
            for (std::size_t i = 0; i < quiet.size(); ++i) {
                if (quiet[i] >= 10) {
                    EXPECT_EQ(loud[i], 32767);
                    ++clamped;
                } else if (quiet[i] <= -10) {
                    EXPECT_EQ(loud[i], -32768);
                    ++clamped;
                }
            }
            // Without this count the test would pass even if no quiet sample reached the
            // threshold.
            EXPECT_GT(clamped, 0);
        }
    }
}

TEST(SynthesisFilter, RestartsFromSilenceAfterInit)
{
    SynthesisFilter filter;
    filter.Init(0, 0, 1, kGain);
    SampleRecorder out;
    for (int i = 0; i < 20; ++i) {
        filter.Inputs()[2] = 0.8f;
        filter.Run(out);
    }
    // The first run must be audible, or the silence after the second Init would prove nothing.
    ASSERT_TRUE(std::any_of(out.samples[0].begin(), out.samples[0].end(), [](std::int16_t s) { return s != 0; }));
    filter.Init(0, 0, 0, kGain); // a quality change
    SampleRecorder after;
    for (int i = 0; i < 20; ++i)
        filter.Run(after);
    EXPECT_TRUE(std::all_of(after.samples[0].begin(), after.samples[0].end(), [](std::int16_t s) { return s == 0; }));
}

TEST(SynthesisWindow, MirrorsTheUpperPhases)
{
    const auto& w = video::SynthesisWindow();
    EXPECT_FLOAT_EQ(w[0][8], 1.115564f);
    EXPECT_FLOAT_EQ(w[15][11], 0.028736f);
    // Row 31 - v read forwards equals row v read backwards with the sign changed. The eight taps
    // outside 4 to 11 must be exactly zero.
    for (int v = 0; v < 32; ++v) {
        for (int k = 0; k < 8; ++k)
            EXPECT_FLOAT_EQ(w[31 - v][video::kFirstTap + k], -w[v][video::kLastTap - k]);
        for (int j : { 0, 1, 2, 3, 12, 13, 14, 15 })
            EXPECT_EQ(w[v][j], 0.f);
    }
}

} // namespace
