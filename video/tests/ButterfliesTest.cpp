/*
 * Checks how up to four 4 x 4 accumulator arrays become an 8 x 8 block, in a plain and an MMX form
 * of intra and non-intra reconstruction. The tests add arrays to a QuadrantAccumulators, run the
 * forms on a Block and read pixels back. Bit 0 of an array's number reverses its sign in the right
 * half, bit 1 in the lower half. Values carry six fraction bits, so 64 is one pixel step. MmxValue
 * models the MMX result independently for the random test.
 */
#include "video/decoder/Butterflies.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>

namespace {

using video::QuadrantAccumulators;

constexpr int kPictureStride = 352;

// An 8 x 8 block inside a plane of stride 352, filled with one value.
struct Block {
    // The bytes beyond column 7 hold the fill too, so comparing whole arrays also reveals writes
    // to the right of the block.
    explicit Block(std::uint8_t fill) { pixels.fill(fill); }
    std::uint8_t* Origin() { return pixels.data(); }
    std::uint8_t At(int r, int c) const { return pixels[r * kPictureStride + c]; }
    std::array<std::uint8_t, 8 * kPictureStride> pixels;
};

// Adds one uniform array for each set bit of mask. Entries of perClass for clear bits are ignored:
// mask 2 with { 0, 640, 0, 0 } adds array 1 alone and leaves mask bit 0 clear.
QuadrantAccumulators Filled(unsigned mask, const std::array<std::int16_t, 4>& perClass)
{
    QuadrantAccumulators acc;
    for (int q = 0; q < 4; ++q) {
        if (mask & (1u << q)) {
            std::array<std::int16_t, 16> values;
            values.fill(perClass[q]);
            acc.Add(q, values.data());
        }
    }
    return acc;
}

// The MMX arithmetic per pixel: 16-bit wrap-around sums, arithmetic shift, saturation.
int MmxValue(const QuadrantAccumulators& acc, int row, int col)
{
    // The right and lower halves are mirrored onto the stored quadrant: pixel (5, 6) reads entry
    // (2, 1).
    const int r = row < 4 ? row : 7 - row, c = col < 4 ? col : 7 - col;
    const int sv = row < 4 ? 1 : -1, su = col < 4 ? 1 : -1;
    const auto get = [&](int q) { return acc.mask & (1u << q) ? int { acc.Value(q, r, c) } : 0; };
    const int sum = get(0) + su * get(1) + sv * get(2) + sv * su * get(3);
    // Wrapping once here equals wrapping after each addition, since both work modulo 65,536.
    return static_cast<std::int16_t>(sum) >> 6;
}

TEST(Butterflies, NonIntraResidualRounding)
{
    struct Case {
        std::int16_t value; // x 64
        int plain, mmx; // change of a pixel at 100
    };
    const Case cases[] = {
        { 0, +1, 0 }, // the plain form forces the lowest bit: 0 becomes +1
        { -128, -1, -2 }, // -2 becomes -1
        { 3 * 64, +3, +3 }, // odd values stay
        { -1, -1, -1 }, // -1 >> 6 = -1, already odd
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QuadrantAccumulators acc = Filled(1, { c.value, 0, 0, 0 });
        Block plain(100), mmx(100);
        video::ReconstructNonIntra(plain.Origin(), acc);
        video::NonIntraButterfliesMMX(mmx.Origin(), acc);
        EXPECT_EQ(plain.At(3, 5), 100 + c.plain);
        EXPECT_EQ(mmx.At(3, 5), 100 + c.mmx);
    }
}

TEST(Butterflies, HorizontalAcMirrorsColumnsWithSignReversed)
{
    // DC plus one coefficient of odd horizontal frequency: only even/even and even/odd arrays.
    QuadrantAccumulators acc = Filled(1, { 128 * 64, 0, 0, 0 });
    std::array<std::int16_t, 16> ac;
    for (int i = 0; i < 16; ++i)
        ac[i] = static_cast<std::int16_t>((i % 4 + 1) * 3 * 64); // whole pixels, so the shift is exact
    // Column 0 sums to 8,192 + 192 = 8,384, or 131 after the shift by 6; column 7 gets 8,000, or
    // 125.
    acc.Add(1, ac.data());
    EXPECT_EQ(acc.mask, 3u);
    for (const bool mmx : { false, true }) {
        Block block(0);
        (mmx ? video::IntraButterfliesMMX : video::ReconstructIntra)(block.Origin(), acc);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_GT(block.At(r, c), 128);
                EXPECT_EQ(block.At(r, c) - 128, 128 - block.At(r, 7 - c)) << r << "," << c;
                EXPECT_EQ(block.At(r, c), block.At(7 - r, c));
            }
        }
    }
}

TEST(Butterflies, IntraWithoutEvenEvenIsNotWritten)
{
    // The 640 would change pixels by 10, so a write by either form would show against the 7s.
    const QuadrantAccumulators acc = Filled(2, { 0, 640, 0, 0 });
    Block plain(7), mmx(7);
    video::ReconstructIntra(plain.Origin(), acc);
    video::IntraButterfliesMMX(mmx.Origin(), acc);
    EXPECT_EQ(plain.pixels, Block(7).pixels);
    EXPECT_EQ(mmx.pixels, Block(7).pixels);
}

TEST(Butterflies, FormsDifferOnlyWhereSumsLeaveSixteenBits)
{
    // 20,000 + 20,000 wraps in 16 bits: the MMX form gives a negative value, saturated to 0.
    const QuadrantAccumulators acc = Filled(3, { 20000, 20000, 0, 0 });
    Block plain(0), mmx(0);
    video::ReconstructIntra(plain.Origin(), acc);
    video::IntraButterfliesMMX(mmx.Origin(), acc);
    EXPECT_EQ(plain.At(0, 0), 255);
    EXPECT_EQ(mmx.At(0, 0), 0);
    EXPECT_EQ(plain.At(0, 7), 0); // 20,000 - 20,000
}

TEST(Butterflies, MmxFormMatchesItsArithmeticForEveryMask)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::uniform_int_distribution<int> pixel(0, 255);
    for (unsigned mask = 1; mask < 16; ++mask) {
        for (int round = 0; round < 20; ++round) {
            QuadrantAccumulators acc;
            for (int q = 0; q < 4; ++q) {
                if (mask & (1u << q)) {
                    std::array<std::int16_t, 16> values;
                    for (auto& v : values)
                        v = static_cast<std::int16_t>(value(random));
                    acc.Add(q, values.data());
                }
            }
            Block intra(0), residual(0);
            for (auto& p : residual.pixels)
                p = static_cast<std::uint8_t>(pixel(random));
            // The residual is added in place, so the prediction must be copied before the call.
            const Block prediction = residual;
            video::IntraButterfliesMMX(intra.Origin(), acc);
            video::NonIntraButterfliesMMX(residual.Origin(), acc);
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    SCOPED_TRACE(testing::Message() << "mask " << mask << " at " << r << "," << c);
                    const int v = MmxValue(acc, r, c);
                    // Without array 0 the intra form writes nothing, so there is no result to
                    // compare.
                    if (mask & 1) {
                        ASSERT_EQ(intra.At(r, c), std::clamp(v, 0, 255));
                    }
                    ASSERT_EQ(residual.At(r, c), std::clamp(prediction.At(r, c) + v, 0, 255));
                }
            }
        }
    }
}

TEST(QuadrantAccumulators, PairsCarryIntoTheHighValue)
{
    QuadrantAccumulators acc;
    std::array<std::int16_t, 16> first {}, second {};
    // Two neighbouring entries are summed as one 32-bit word: 0x0000FFFF + 1 = 0x00010000, so the
    // low entry becomes 0 and the high one 1. Separate 16-bit sums would leave both at 0.
    first[0] = -1; // 0xFFFF in the low half of the first word
    second[0] = 1;
    acc.Add(0, first.data());
    acc.Add(0, second.data());
    EXPECT_EQ(acc.Value(0, 0, 0), 0);
    EXPECT_EQ(acc.Value(0, 0, 1), 1); // the carry of the low value
    EXPECT_EQ(acc.Value(0, 0, 2), 0); // other words are untouched
}

} // namespace
