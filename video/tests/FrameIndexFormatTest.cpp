/*
 * Pins the index file's byte layout by writing a hand-made index, comparing the bytes, reading
 * them back and writing them again. A second test feeds the reader a minimal file with no values
 * and no sequences to check how the name's length is handled.
 */
#include "video/index/FrameIndexFormat.h"

#include <gtest/gtest.h>

namespace video {
namespace {

TEST(FrameIndexFormat, PinsTheBytesOfOneIndex)
{
    FrameIndexData data;
    data.firstTimeCode = { 1, 2, 3, 4 };
    data.flags = 0x15;
    data.values = { 0x0102 };
    data.pictureCount = 6;
    data.movieName = "a";
    SequenceRecord record;
    record.word1 = 0x11223344;
    record.word2 = 0xFFFFFFFF; // the top three bits are not stored
    record.pictures = { { 0x10, 1 }, { 0x20, 3 }, { 0x30, 3 }, { 0x40, 2 }, { 0x50, 3 }, { 0x60, 1 | kLastOfGop } };
    record.gops = { 0x0C, 5 << 8 | 8 };
    record.endOffset = 0x70;
    data.sequences.push_back(record);

    const std::vector<std::uint8_t> bytes = WriteFrameIndex(data);
    // Numbers are little-endian. After the value 0x0102 come the picture count 6, the sequence
    // count 1 and the name length 2, which includes the terminating zero.
    const std::vector<std::uint8_t> head = { 28, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0x15, 0, 0, 0, 1, 0, 0, 0, 2, 1, 6, 0,
        0, 0, 1, 0, 0, 0, 2, 0, 'a', 0, 0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0x1F, 6, 0, 0, 0, 0x70, 0, 0, 0 };
    ASSERT_EQ(bytes.size(), head.size() + 6 * 5 + 8 + 8);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    // A GOP entry is stored as a three-byte entry number followed by one byte of header length, so
    // 5 << 8 | 8 becomes 5, 0, 0, 8 and not 8, 5, 0, 0.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<std::uint8_t> { 5, 0, 0, 8 }));

    FrameIndexData read;
    ASSERT_EQ(ReadFrameIndex(bytes, read), IndexReadResult::Ok);
    EXPECT_EQ(read.sequences[0].gops[1], 5u << 8 | 8);
    EXPECT_EQ(read.sequences[0].word2, 0x1FFFFFFFu);
    EXPECT_EQ(WriteFrameIndex(read), bytes);
}

TEST(FrameIndexFormat, NameWithoutTerminatorIsCut)
{
    std::vector<std::uint8_t> bytes
        = { 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 'a', 'b', 'c' };
    FrameIndexData read;
    ASSERT_EQ(ReadFrameIndex(bytes, read), IndexReadResult::Ok);
    EXPECT_EQ(read.movieName, "abc");
    // The length still says 3 but two name bytes remain.
    bytes.pop_back();
    EXPECT_EQ(ReadFrameIndex(bytes, read), IndexReadResult::Short);
}

} // namespace
} // namespace video
