#include "video/decoder/BlockDecoder.h"

#include "video/decoder/VlcTables.h"
#include "video/tests/BitStringWriter.h"
#include "video/tests/TestIpcNamespace.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using video::BitReader;
using video::BlockDecoder;
using video::test::BitStringWriter;

constexpr int kStride = 352;

// Decodes one block from printed code words into an 8 x 8 block of a 352-wide plane.
class BlockDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { tables.Attach(testing_support::TestIpcNamespace()); }

    void Load(const BitStringWriter& bits)
    {
        bytes = bits.Bytes();
        reader.Reset();
        reader.SetRefill(&Refill, this);
    }

    static std::size_t Refill(BitReader& r, void* user)
    {
        auto* self = static_cast<BlockDecoderTest*>(user);
        if (self->handed)
            return 0;
        self->handed = true;
        r.SetCurrent(self->bytes.data());
        return self->bytes.size();
    }

    std::uint8_t At(int r, int c) const { return plane[r * kStride + c]; }
    bool AllEqual(std::uint8_t value) const
    {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (At(r, c) != value)
                    return false;
        return true;
    }

    video::CoefficientTables tables;
    BitReader reader;
    std::vector<std::uint8_t> bytes;
    bool handed = false;
    std::array<std::uint8_t, 8 * kStride> plane {};
};

TEST_F(BlockDecoderTest, NonIntraLevelsAndEscapes)
{
    struct Case {
        const char* name;
        const char* bits; // the block's codes, end of block included
        int scale;
        int expected; // every pixel of a prediction of 100, MMX form
    };
    const Case cases[] = {
        // Level 1 at scale 8 is 2 x 8 x 1 = 16, that is a quarter pixel over the block: +2.
        { "first 1 s", "1 0  10", 8, 102 },
        // Escape: run 0, byte 0 then 200 gives level 200: 2 x 200 = 400 -> +50.
        { "escape 200", "0000 01  000000  0000 0000  1100 1000  10", 1, 150 },
        // Escape: byte 128 then 56 gives level -200 -> -50.
        { "escape -200", "0000 01  000000  1000 0000  0011 1000  10", 1, 50 },
        // Escape: any other byte is the level as a signed byte.
        { "escape -5", "0000 01  000000  1111 1011  10", 1, 98 },
        // A first coefficient that does not begin with 1 uses the table: 0100 s is run 0, level 2.
        { "first from table", "0100 1  10", 8, 96 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plane.fill(100);
        handed = false;
        Load(BitStringWriter().Bits(c.bits).Bits("1111 1111"));
        BlockDecoder decoder(reader, tables);
        decoder.SetScale(c.scale);
        decoder.DecodeNonIntraBlock(plane.data());
        EXPECT_TRUE(AllEqual(static_cast<std::uint8_t>(c.expected))) << int { At(0, 0) };
        EXPECT_EQ(reader.Read(8), 0xFFu); // exactly the block's bits were consumed
    }
}

TEST_F(BlockDecoderTest, DcOnlyIntraBlocksAreFlat)
{
    struct Case {
        const char* bits;
        int predictorAfter;
        int pixel;
    };
    const Case cases[] = {
        { "100  10", 1024, 128 }, // size 0
        { "01 11  10", 1048, 131 }, // size 2, differential 3
        { "101 010  10", 984, 123 }, // size 3, 010 is 2 + 1 - 8 = -5: (984 + 4) >> 3
        { "1111 110  1111 1111  10", 1024 + 8 * 255, 255 }, // size 8, clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        handed = false;
        Load(BitStringWriter().Bits(c.bits).Bits("1111 1111"));
        BlockDecoder decoder(reader, tables);
        decoder.SetScale(1);
        int predictor = 1024;
        decoder.DecodeIntraBlock(plane.data(), video::DcSizeLuminanceLookup(), predictor);
        EXPECT_EQ(predictor, c.predictorAfter);
        EXPECT_TRUE(AllEqual(static_cast<std::uint8_t>(c.pixel))) << int { At(0, 0) };
        EXPECT_EQ(reader.Read(8), 0xFFu);
    }
}

TEST_F(BlockDecoderTest, RunPastTheLastPositionEndsTheBlock)
{
    // DC of 128, then a coefficient of run 63: position 64. The intra block keeps its DC.
    Load(BitStringWriter().Bits("100  0000 01  111111  0000 0101").Bits("0000 0000 0000 0000"));
    BlockDecoder decoder(reader, tables);
    decoder.SetScale(1);
    int predictor = 1024;
    decoder.DecodeIntraBlock(plane.data(), video::DcSizeLuminanceLookup(), predictor);
    EXPECT_TRUE(AllEqual(128));
    // The rewind leaves the reader just after the last one bit read.
    EXPECT_EQ(reader.Peek(1), 0u);

    // A non-intra block that overruns adds nothing to its prediction.
    plane.fill(100);
    handed = false;
    Load(BitStringWriter().Bits("1 0  0000 01  111111  0000 0101  10"));
    decoder.DecodeNonIntraBlock(plane.data());
    EXPECT_TRUE(AllEqual(100));
}

TEST_F(BlockDecoderTest, IntraAcKeepsColumnsMirrored)
{
    // DC 128 and one coefficient at zigzag position 1 (horizontal frequency 1), level 3 via "0010 1 s".
    Load(BitStringWriter().Bits("100  0010 1 0  10"));
    BlockDecoder decoder(reader, tables);
    decoder.SetScale(4);
    int predictor = 1024;
    decoder.DecodeIntraBlock(plane.data(), video::DcSizeLuminanceLookup(), predictor);
    EXPECT_GT(At(0, 0), At(0, 3));
    EXPECT_GT(At(0, 3), At(0, 4));
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(At(r, 0), At(0, 0)); // no vertical frequency: every row alike
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(At(r, c) - 128, 128 - At(r, 7 - c), 1) << r << "," << c;
    }
}

} // namespace
