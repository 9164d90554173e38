/*
 * Tests bit-level reading through a refill callback, covering field order, reads that span chunks,
 * a source that runs dry and byte alignment. Each test registers a Chunks object before its first
 * read, and the reader then pulls data from it on demand.
 */
#include "video/bitstream/BitReader.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using video::BitReader;

// Hands out the chunks in turn, then reports the source dry.
struct Chunks {
    std::vector<std::vector<std::uint8_t>> chunks;
    std::size_t next = 0;
    int refills = 0;

    // The reader gets a pointer into the stored chunk, not a copy made here, so the Chunks object
    // must outlive the reading. A return of 0 means there is no more data, and such calls are
    // counted too.
    static std::size_t Refill(BitReader& reader, void* user)
    {
        auto* self = static_cast<Chunks*>(user);
        ++self->refills;
        if (self->next >= self->chunks.size())
            return 0;
        const auto& chunk = self->chunks[self->next++];
        reader.SetCurrent(chunk.data());
        return chunk.size();
    }
};

TEST(BitReader, ReadsFieldsMostSignificantBitFirst)
{
    Chunks source { { { 0b1011'0011, 0b0101'1111, 0xAB, 0xCD } } };
    BitReader reader;
    reader.SetRefill(&Chunks::Refill, &source);
    EXPECT_EQ(reader.Read(1), 1u);
    EXPECT_EQ(reader.Read(3), 0b011u);
    EXPECT_EQ(reader.Peek(8), 0b0011'0101u);
    EXPECT_EQ(reader.Read(8), 0b0011'0101u);
    reader.GiveBack(4);
    EXPECT_EQ(reader.Read(4), 0b0101u);
    EXPECT_EQ(reader.Read(4), 0xFu);
    EXPECT_EQ(reader.Read16(), 0xABCDu);
}

TEST(BitReader, ReadAcrossRefillsTakesHighBitsFromTheOldChunk)
{
    Chunks source { { { 0x12 }, { 0x34, 0x56 } } };
    BitReader reader;
    reader.SetRefill(&Chunks::Refill, &source);
    EXPECT_EQ(reader.Read(4), 0x1u);
    // Takes the 2 left in the first chunk and then 0x34 from the second.
    EXPECT_EQ(reader.Read(12), 0x234u);
    EXPECT_EQ(reader.ChunkSize(), 2u);
    EXPECT_EQ(reader.Read(8), 0x56u);
}

TEST(BitReader, DrySourceReadsAsSequenceEndCodesForever)
{
    Chunks source { { { 0xFF } } };
    BitReader reader;
    reader.SetRefill(&Chunks::Refill, &source);
    EXPECT_EQ(reader.Read(8), 0xFFu);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reader.Read16(), 0x0000u);
        EXPECT_EQ(reader.Read16(), 0x01B7u);
    }
    // One refill delivers the data byte, and at least one more is expected for each of the three
    // end codes.
    EXPECT_GE(source.refills, 4);
}

TEST(BitReader, AlignToByteDropsThePartialByte)
{
    Chunks source { { { 0xF0, 0x5A } } };
    BitReader reader;
    reader.SetRefill(&Chunks::Refill, &source);
    reader.Read(3);
    reader.AlignToByte();
    EXPECT_EQ(reader.Read(8), 0x5Au);
    reader.AlignToByte(); // already aligned: nothing dropped
    // The source is dry by now, so this is the first byte of the end code 0x000001B7.
    EXPECT_EQ(reader.Read(8), 0x00u);
}

} // namespace
