#include "video/audio/AudioTables.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace t = video::audiotables;

TEST(AudioTables, FrameBodyLengths)
{
    struct Case {
        int layer, frequencyIndex, bitRateIndex, body;
    };
    const Case cases[] = {
        { 2, 0, 11, 727 }, // 224 kbit/s at 44.1 kHz: 731 bytes per frame
        { 1, 0, 12, 412 }, // 384 kbit/s at 44.1 kHz: 416 bytes
        { 2, 1, 14, 1148 }, // 384 kbit/s at 48 kHz
        { 2, 2, 1, 140 }, // 32 kbit/s at 32 kHz
        { 1, 2, 1, 44 }, { 1, 1, 14, 444 }, { 2, 0, 0, 0 }, // free format has no table length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            ::testing::Message() << "layer " << c.layer << " fs " << c.frequencyIndex << " rate " << c.bitRateIndex);
        const auto& table = c.layer == 1 ? t::kFrameBodyLayer1 : t::kFrameBodyLayer2;
        EXPECT_EQ(table[c.frequencyIndex * 16 + c.bitRateIndex], c.body);
    }
}

// The allocation tables as the standard prints them: subband ranges, bits of the allocation
// field, and the quantisation levels of allocation values 1, 2, ...
TEST(AudioTables, AllocationTablesMatchThePrintedTables)
{
    const char* const kFull = "3,7,15,31,63,127,255,511,1023,2047,4095,8191,16383,32767,65535";
    const char* const kMid = "3,5,7,9,15,31,63,127,255,511,1023,2047,4095,8191,65535";
    const char* const kLow = "3,5,7,9,15,31,65535";
    const char* const kTop = "3,5,65535";
    const char* const kNarrowFirst = "3,5,9,15,31,63,127,255,511,1023,2047,4095,8191,16383,32767";
    const char* const kNarrow = "3,5,9,15,31,63,127";
    struct Range {
        int first, last, bits;
        const char* levels;
    };
    struct Table {
        int subbands;
        std::vector<Range> ranges;
    };
    const Table printed[4] = {
        { 27, { { 0, 2, 4, kFull }, { 3, 10, 4, kMid }, { 11, 22, 3, kLow }, { 23, 26, 2, kTop } } },
        { 30, { { 0, 2, 4, kFull }, { 3, 10, 4, kMid }, { 11, 22, 3, kLow }, { 23, 29, 2, kTop } } },
        { 8, { { 0, 1, 4, kNarrowFirst }, { 2, 7, 3, kNarrow } } },
        { 12, { { 0, 1, 4, kNarrowFirst }, { 2, 11, 3, kNarrow } } },
    };
    for (int table = 0; table < 4; ++table) {
        SCOPED_TRACE(::testing::Message() << "table " << char('a' + table));
        EXPECT_EQ(t::kAllocationSubbands[table], printed[table].subbands);
        for (const Range& range : printed[table].ranges) {
            for (int sb = range.first; sb <= range.last; ++sb) {
                SCOPED_TRACE(::testing::Message() << "subband " << sb);
                const int bits = t::kAllocationBits[table][sb];
                EXPECT_EQ(bits, range.bits);
                std::ostringstream levels;
                for (int a = 1; a < (1 << bits); ++a) {
                    const int cls = t::kAllocationClass[t::kAllocationRow[table][sb]][a];
                    ASSERT_GE(cls, 0);
                    levels << (a > 1 ? "," : "") << t::kQuantClasses[cls].levels;
                }
                EXPECT_EQ(levels.str(), range.levels);
            }
        }
        for (int sb = printed[table].subbands; sb < 32; ++sb)
            EXPECT_EQ(t::kAllocationBits[table][sb], 0);
    }
}

// Table choice by the bit rate per channel, as the standard states the rule.
TEST(AudioTables, AllocationTableChoiceFollowsBitRatePerChannel)
{
    for (int fs = 0; fs < 3; ++fs) {
        for (int index = 1; index < 15; ++index) {
            for (bool mono : { true, false }) {
                const int perChannel = t::kBitRateLayer2[index] / (mono ? 1 : 2);
                const bool allowed = mono ? index <= 10 : !(index == 1 || index == 2 || index == 3 || index == 5);
                if (!allowed)
                    continue;
                int expected; // 0 a, 1 b, 2 c, 3 d
                if (perChannel <= 48)
                    expected = fs == 2 ? 3 : 2;
                else if (fs == 1 || perChannel <= 80)
                    expected = 0;
                else
                    expected = 1;
                const auto& choice = mono ? t::kAllocationChoiceMono : t::kAllocationChoiceStereo;
                SCOPED_TRACE(::testing::Message() << "fs " << fs << " index " << index << " mono " << mono);
                EXPECT_EQ(choice[fs * 16 + index], expected);
            }
        }
    }
}

// C and D of every class from their definition: C = 2^nb / levels and D = 1 - (levels - 1) / 2^nb,
// with nb the bits of one sample; grouped classes pack three samples into ceil(3 log2 levels) bits.
TEST(AudioTables, QuantisationClassConstants)
{
    for (const t::QuantClass& q : t::kQuantClasses) {
        SCOPED_TRACE(q.levels);
        const int nb = static_cast<int>(std::ceil(std::log2(q.levels)));
        EXPECT_NEAR(q.c, std::ldexp(1.0, nb) / q.levels, 1e-6);
        EXPECT_NEAR(q.d, 1.0 - (q.levels - 1.0) / std::ldexp(1.0, nb), 1e-9);
        EXPECT_EQ(q.grouped, q.levels == 3 || q.levels == 5 || q.levels == 9);
        const int codeBits
            = q.grouped ? static_cast<int>(std::ceil(std::log2(double(q.levels) * q.levels * q.levels))) : nb;
        EXPECT_EQ(q.codeBits, codeBits);
    }
}

TEST(AudioTables, ScaleFactorsAndLayer1Requantisation)
{
    EXPECT_FLOAT_EQ(t::kScaleFactors[0], 2.0f);
    EXPECT_FLOAT_EQ(t::kScaleFactors[3], 1.0f);
    EXPECT_NEAR(t::kScaleFactors[62], 2.0 * std::pow(2.0, -62.0 / 3.0), 1e-12);
    EXPECT_EQ(t::kScaleFactors[63], 0.0f);
    // The standard's form: 2^n / (2^n - 1) × (code with its first bit inverted, read as a two's
    // complement fraction, + 2^(1-n)).
    for (int a = 1; a <= 14; ++a) {
        const int n = a + 1;
        for (std::uint32_t code : { 0u, (1u << (n - 1)) - 1, 1u << (n - 1), (1u << n) - 2 }) {
            SCOPED_TRACE(::testing::Message() << "a " << a << " code " << code);
            const std::uint32_t inverted = code ^ (1u << (n - 1));
            const double signedValue = inverted >= (1u << (n - 1)) ? double(inverted) - std::ldexp(1.0, n) : inverted;
            const double fraction = signedValue / std::ldexp(1.0, n - 1);
            const double expected = std::ldexp(1.0, n) / (std::ldexp(1.0, n) - 1) * (fraction + std::ldexp(1.0, 1 - n));
            EXPECT_NEAR(code * t::kLayer1Factor[a] + t::kLayer1Offset[a], expected, 1e-5);
        }
    }
}

} // namespace
