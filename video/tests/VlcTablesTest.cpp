/*
 * Checks the MPEG-1 variable-length code tables, and the lookups over them, against code words
 * written as strings of 0, 1 and spaces. Each listed case goes through Find, which turns the
 * string into a left-aligned bit window, and the entry that comes back must agree in both value
 * and code length. The remaining tests read the code arrays directly: no code may be the prefix of
 * another, and the block pattern and zigzag tables must cover their ranges without gaps or
 * repeats. The tests share no state, so they can run in any order.
 */
#include "video/decoder/VlcTables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using video::VlcLookup;

// Looks a printed code word up: the word is padded with zeros to the lookup's width.
VlcLookup::Entry Find(const VlcLookup& lookup, const std::string& printed)
{
    // Spaces only group the digits and are skipped. With a width of 11, "011" gives bits 3 and
    // length 3, so the lookup is asked for 3 << 8 = 768.
    std::uint32_t bits = 0;
    int length = 0;
    for (const char c : printed) {
        if (c == '0' || c == '1') {
            bits = bits << 1 | (c == '1');
            ++length;
        }
    }
    // The word must not be longer than MaxLength(), since shifting by a negative count is
    // undefined.
    return lookup.Find(bits << (lookup.MaxLength() - length));
}

int PrintedLength(const std::string& printed)
{
    // Everything but a space counts, so "0000 0101 11" has length 10.
    return static_cast<int>(std::count_if(printed.begin(), printed.end(), [](char c) { return c != ' '; }));
}

struct Case {
    const char* code;
    int value;
};

void ExpectCodes(const VlcLookup& lookup, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // Names the code word in a failure message, as the checks below run on the same lines for
        // every case.
        SCOPED_TRACE(c.code);
        const VlcLookup::Entry e = Find(lookup, c.code);
        EXPECT_EQ(e.value, c.value);
        // The length matters as much as the value: it tells how many bits the code takes up, and
        // so where the next one starts.
        EXPECT_EQ(e.length, PrintedLength(c.code));
    }
}

TEST(VlcTables, AddressIncrementCodes)
{
    ExpectCodes(video::AddressIncrementLookup(),
        {
            { "1", 1 },
            { "011", 2 },
            { "0001 1", 6 },
            { "0000 111", 8 },
            { "0000 1000", 13 },
            { "0000 0101 11", 16 },
            { "0000 0100 10", 21 },
            { "0000 0100 011", 22 },
            { "0000 0011 000", 33 },
            { "0000 0001 111", video::kIncrementStuffing },
            { "0000 0001 000", video::kIncrementEscape },
        });
    // A length of 0 is how the lookup answers bits that start no code.
    EXPECT_EQ(Find(video::AddressIncrementLookup(), "0000 0000 000").length, 0);
}

TEST(VlcTables, CodedBlockPatternCodes)
{
    ExpectCodes(video::CodedBlockPatternLookup(),
        {
            { "111", 60 },
            { "1101", 4 },
            { "1001 1", 12 },
            { "0101 1", 1 },
            { "0011 00", 63 },
            { "0010 111", 5 },
            { "0001 1111", 7 },
            { "0000 1000", 57 },
            { "0000 0011 1", 31 },
            { "0000 0001 0", 39 },
        });
    EXPECT_EQ(Find(video::CodedBlockPatternLookup(), "0000 0000 1").length, 0);
}

TEST(VlcTables, MotionCodeMagnitudes)
{
    // Printed with their sign bit dropped: "0000 0100 011" is -11, "0000 0011 000" is +16.
    ExpectCodes(video::MotionCodeLookup(),
        {
            { "1", 0 },
            { "01", 1 },
            { "0001", 3 },
            { "0000 11", 4 },
            { "0000 011", 7 },
            { "0000 0101 1", 8 },
            { "0000 0100 1", 10 },
            { "0000 0100 01", 11 },
            { "0000 0100 00", 12 },
            { "0000 0011 11", 13 },
            { "0000 0011 00", 16 },
        });
}

TEST(VlcTables, DcSizeCodes)
{
    ExpectCodes(video::DcSizeLuminanceLookup(),
        { { "100", 0 }, { "00", 1 }, { "01", 2 }, { "101", 3 }, { "110", 4 }, { "1110", 5 }, { "1111 110", 8 } });
    ExpectCodes(video::DcSizeChrominanceLookup(),
        { { "00", 0 }, { "01", 1 }, { "10", 2 }, { "110", 3 }, { "1111 0", 5 }, { "1111 1110", 8 } });
}

TEST(VlcTables, DctCoefficientCodes)
{
    // The run sits above the low eight bits and the level in them: rl(1, 14) is 256 + 14 = 270.
    const auto rl = [](int run, int level) { return run << 8 | level; };
    ExpectCodes(video::DctCoefficientLookup(),
        {
            { "10", video::kCoefficientEndOfBlock },
            { "11", rl(0, 1) },
            { "011", rl(1, 1) },
            { "0000 01", video::kCoefficientEscape },
            { "0010 0110", rl(0, 5) },
            { "0000 0010 10", rl(0, 7) },
            { "0000 0001 1101", rl(0, 8) },
            { "0000 0001 0110", rl(21, 1) },
            { "0000 0000 1101 0", rl(0, 12) },
            { "0000 0000 1101 1", rl(26, 1) },
            { "0000 0000 0111 11", rl(0, 16) },
            { "0000 0000 0010 000", rl(0, 40) },
            { "0000 0000 0011 001", rl(1, 14) },
            { "0000 0000 0001 0011", rl(1, 15) },
            { "0000 0000 0001 1011", rl(31, 1) },
        });
    EXPECT_EQ(Find(video::DctCoefficientLookup(), "0000 0000 0000 0000").length, 0);
}

// Every table is a prefix code that leaves no part of its code space counted twice.
template <std::size_t N> void ExpectPrefixFree(const std::array<video::VlcCode, N>& codes)
{
    // A code of n bits takes up 1/2^n of the code space, so lengths 2, 2 and 3 add up to 0.625. A
    // sum above 1 cannot belong to a prefix code.
    double kraft = 0;
    for (std::size_t i = 0; i < N; ++i) {
        kraft += 1.0 / (1u << codes[i].length);
        for (std::size_t j = 0; j < N; ++j) {
            // A shorter code j is skipped because that pair is tested with the roles swapped,
            // which also keeps the shift from going negative. Codes of equal length are compared
            // with shift 0, so duplicates fail too.
            if (i == j || codes[j].length < codes[i].length)
                continue;
            const int shift = codes[j].length - codes[i].length;
            // Cutting j down to the length of i leaves its leading bits: "0000 011" against "0001"
            // is 3 >> 3 = 0, which differs from 1.
            EXPECT_NE(codes[j].bits >> shift, codes[i].bits) << "code " << i << " is a prefix of code " << j;
        }
    }
    EXPECT_LE(kraft, 1.0);
}

TEST(VlcTables, TablesArePrefixCodes)
{
    ExpectPrefixFree(video::kMacroblockAddressIncrement);
    ExpectPrefixFree(video::kCodedBlockPattern);
    ExpectPrefixFree(video::kMotionCodeMagnitude);
    ExpectPrefixFree(video::kDcSizeLuminance);
    ExpectPrefixFree(video::kDcSizeChrominance);
    ExpectPrefixFree(video::kDctCoefficients);
}

TEST(VlcTables, PatternsAndScanAreComplete)
{
    std::array<int, 64> seen {};
    for (const video::VlcCode& code : video::kCodedBlockPattern)
        ++seen[code.value];
    // Pattern 0 must have no code, while each of 1 to 63 must have exactly one.
    EXPECT_EQ(seen[0], 0);
    EXPECT_TRUE(std::all_of(seen.begin() + 1, seen.end(), [](int n) { return n == 1; }));
    std::array<int, 64> scan {};
    for (const auto raster : video::kZigZag)
        ++scan[raster];
    // Each of the 64 raster positions is visited exactly once.
    EXPECT_TRUE(std::all_of(scan.begin(), scan.end(), [](int n) { return n == 1; }));
    // The count above would also accept a scan with rows and columns swapped. Raster 8 is the
    // first cell of the second row, which a swapped scan would reach one step earlier.
    EXPECT_EQ(video::kZigZag[2], 8);
    EXPECT_EQ(video::kZigZag[63], 63);
    EXPECT_EQ(video::kDefaultIntraQuant[0], 8);
    EXPECT_EQ(video::kDefaultIntraQuant[63], 83);
}

} // namespace
