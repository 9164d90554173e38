/*
 * Tests the unpacking side from single bits up to whole tables. PackedBitReader is checked on
 * hand-written bytes; UnpackTable is checked by packing a computed table with PackTable and
 * expecting the same entries back, then on a stream that ends too soon.
 */
#include "colortables/unpack/TableUnpacker.h"

#include "colortables/unpack/PackedBitReader.h"
#include "tools/ctabpack/TablePacker.h"
#include "video/display/ColourFormula.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using colortables::TableFormat;

TEST(PackedBitReader, ReadsMostSignificantBitFirstAcrossBytes)
{
    const std::uint8_t bytes[] = { 0xB5, 0x3C, 0x80 }; // 1011 0101 0011 1100 1000 0000
    colortables::PackedBitReader in(bytes);
    EXPECT_EQ(in.Read(1), 1u);
    EXPECT_EQ(in.Read(2), 1u);
    EXPECT_EQ(in.Read(4), 0xAu);
    EXPECT_EQ(in.Read(15), 0x4F20u); // 100 1111 0010 0000
    EXPECT_EQ(in.BytesUsed(), 3u);
    EXPECT_FALSE(in.Overrun());
    // 22 of the 24 bits are gone, so this read finds two bits and runs 14 past the end.
    in.Read(16);
    EXPECT_TRUE(in.Overrun());
}

struct FormatCase {
    TableFormat packed;
    video::PixelFormat16 computed;
    std::uint16_t first;
    std::uint16_t white;
};

const FormatCase kFormats[] = {
    { TableFormat::Rgb555, video::PixelFormat16::Rgb555, 0x0220, 0x7FFF },
    { TableFormat::Rgb565, video::PixelFormat16::Rgb565, 0x0440, 0xFFFF },
};

TEST(TableUnpacker, PackedComputedTableUnpacksToItselfUsingEveryByte)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.first);
        std::vector<std::uint16_t> computed(video::kColourTableEntries);
        video::ComputeColourTable(c.computed, std::span<std::uint16_t, video::kColourTableEntries>(computed));
        const std::vector<std::uint8_t> packed = ctabpack::PackTable(c.packed, computed);

        // The stream opens with 1, code 3, code 15 and the first pixel as a literal.
        colortables::PackedBitReader head(packed);
        EXPECT_EQ(head.Read(1), 1u);
        EXPECT_EQ(head.Read(2), 3u);
        EXPECT_EQ(head.Read(4), 15u);
        EXPECT_EQ(head.Read(c.packed == TableFormat::Rgb555 ? 15 : 16), c.first);

        std::vector<std::uint16_t> unpacked(colortables::kTableEntries);
        // True also means that the packed data has no whole byte left over.
        EXPECT_TRUE(
            colortables::UnpackTable(c.packed, packed, std::span<std::uint16_t, colortables::kTableEntries>(unpacked)));
        EXPECT_EQ(unpacked, computed);
        EXPECT_EQ(unpacked[0], c.first);
        EXPECT_EQ(unpacked[video::ColourTableIndex(128, 128, 235)], c.white);
    }
}

TEST(TableUnpacker, ShortStreamIsReportedAndStaysInsideTheData)
{
    // A literal 0x0220 followed by two repeats, then the data ends.
    const std::uint8_t packed[] = { 0xFE, 0x08, 0x80 }; // 1 11 1111 000001000100000 0 0
    // The filler differs from any decoded value here, so an entry left unwritten would show.
    std::vector<std::uint16_t> table(colortables::kTableEntries, 0xAAAA);
    // The literal takes 7 + 15 = 22 bits and the two repeats take the last two. All three bytes
    // are used, so it is the overrun flag that makes the answer false.
    EXPECT_FALSE(colortables::UnpackTable(
        TableFormat::Rgb555, packed, std::span<std::uint16_t, colortables::kTableEntries>(table)));
    EXPECT_EQ(table[0], 0x0220);
    // Entry 2 comes from the last real bit; entry 3 is the first decoded past the end.
    EXPECT_EQ(table[2], 0x0220);
}

} // namespace
