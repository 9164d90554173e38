/*
 * Checks the motion compensation kernels against per-byte arithmetic: the four-byte average, the
 * half-sample kinds, and the averaging of two predictions. The kernels come in a plain and an MMX
 * form chosen by the last argument, and both must give identical bytes. Averages round up, as (x +
 * y + 1) >> 1.
 */
#include "video/decoder/MotionKernels.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using video::HalfKind;

constexpr std::size_t kKernelStride = 352;

TEST(MotionKernels, FourByteAverageEqualsPerByteArithmetic)
{
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t b = 0; b < 256; ++b) {
            // Each pair in every byte lane, with other lanes holding the reversed pair.
            const std::uint32_t wa = a | (255 - b) << 8 | b << 16 | a << 24;
            // For a = 1 and b = 2 the lanes, low to high, hold 1, 253, 2, 1 and 2, 254, 1, 253,
            // averaging to 2, 254, 2, 127; a carry leaking from one lane into the next would show.
            const std::uint32_t wb = b | (255 - a) << 8 | a << 16 | (255 - b) << 24;
            const std::uint32_t got = video::AverageFourBytes(wa, wb);
            for (int lane = 0; lane < 4; ++lane) {
                const std::uint32_t x = (wa >> (8 * lane)) & 0xFF, y = (wb >> (8 * lane)) & 0xFF;
                ASSERT_EQ((got >> (8 * lane)) & 0xFF, (x + y + 1) >> 1) << a << " " << b << " lane " << lane;
            }
        }
    }
}

// A 20 x 20 source region with stride 352 and a 16 x 16 destination.
struct KernelPlanes {
    // A vertical half-sample kind also reads the row below the block, so a 16-row block needs 17
    // source rows; 18 leave one to spare.
    std::vector<std::uint8_t> source = std::vector<std::uint8_t>(18 * kKernelStride, 0);
    std::vector<std::uint8_t> other = std::vector<std::uint8_t>(18 * kKernelStride, 0);
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(16 * kKernelStride, 0);
};

TEST(MotionKernels, DiagonalHalfPelAveragesOnlyTheDiagonalPair)
{
    for (const bool mmx : { false, true }) {
        KernelPlanes p;
        p.source[0] = 10;
        p.source[1] = 200;
        p.source[kKernelStride] = 200;
        p.source[kKernelStride + 1] = 20;
        // Sample 0 becomes (10 + 20 + 1) >> 1 = 15; a four-sample average would be pulled up to
        // 108 by the two 200s.
        video::McPredict(p.out.data(), p.source.data(), HalfKind::Both, 16, mmx);
        EXPECT_EQ(p.out[0], 15) << mmx;
    }
}

TEST(MotionKernels, BidirectionalAverageRoundsUp)
{
    struct Case {
        std::uint8_t p, q, expected;
    };
    // 254 and 255 sum to 510 with the rounding, which does not fit in a byte, so a kernel that
    // loses the ninth bit fails here.
    const Case cases[] = { { 1, 2, 2 }, { 254, 255, 255 }, { 0, 255, 128 }, { 7, 7, 7 } };
    for (const Case& c : cases) {
        for (const bool mmx : { false, true }) {
            KernelPlanes p;
            std::fill(p.source.begin(), p.source.end(), c.p);
            std::fill(p.other.begin(), p.other.end(), c.q);
            video::McAverage(p.out.data(), p.source.data(), HalfKind::Whole, p.other.data(), HalfKind::Whole, 16, mmx);
            EXPECT_EQ(p.out[5 * kKernelStride + 9], c.expected) << int { c.p } << "+" << int { c.q } << " mmx " << mmx;
        }
    }
}

TEST(MotionKernels, PlainAndMmxFormsAgreeForEveryKind)
{
    // The fixed seed repeats the same samples on every run, so a failure can be reproduced.
    std::mt19937 random(11);
    KernelPlanes p;
    for (auto& b : p.source)
        b = static_cast<std::uint8_t>(random());
    for (auto& b : p.other)
        b = static_cast<std::uint8_t>(random());
    const HalfKind kinds[] = { HalfKind::Whole, HalfKind::Horizontal, HalfKind::Vertical, HalfKind::Both };
    for (const int width : { 8, 16 }) {
        for (const HalfKind f : kinds) {
            for (const HalfKind b : kinds) {
                SCOPED_TRACE(testing::Message() << width << " " << int(f) << "/" << int(b));
                KernelPlanes plain = p, mmx = p;
                video::McAverage(plain.out.data(), p.source.data(), f, p.other.data(), b, width, false);
                video::McAverage(mmx.out.data(), p.source.data(), f, p.other.data(), b, width, true);
                // Whole planes are compared, so a write outside the block by one form alone also
                // fails.
                EXPECT_EQ(plain.out, mmx.out);
                // The average of the two single-direction predictions, byte by byte.
                KernelPlanes one = p, two = p;
                video::McPredict(one.out.data(), p.source.data(), f, width, false);
                video::McPredict(two.out.data(), p.other.data(), b, width, true);
                for (int y = 0; y < width; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const std::size_t i = y * kKernelStride + x;
                        ASSERT_EQ(plain.out[i], (one.out[i] + two.out[i] + 1) >> 1) << y << "," << x;
                    }
                }
            }
        }
    }
}

} // namespace
