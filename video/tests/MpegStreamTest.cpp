/*
 * Opens streams over byte arrays in memory and checks where the reader lands after each step. Make
 * builds a stream, and opening it already reads data, classifies the stream by its first start
 * code and leaves the cursor there. The later tests then drive Refill and ReadAt by hand,
 * comparing the buffer pointers with absolute stream positions and the source's record of its last
 * request.
 */
#include "video/stream/MpegStream.h"

#include "MemorySource.h"
#include "StreamBuilder.h"
#include "video/demux/StartCode.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Counting;
using testing_support::MemorySource;
using video::MpegStream;
using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<MpegStream> Make(
    const Bytes& data, std::uint32_t startOffset = 0, std::size_t block = 32768, MemorySource** sourceOut = nullptr)
{
    // The block size is what the tests vary to decide where one read ends and the next begins.
    auto source = std::make_unique<MemorySource>(data.data(), data.size(), block);
    // The raw pointer has to be taken before std::move empties source; it stays usable only while
    // the source it points to lives.
    if (sourceOut)
        *sourceOut = source.get();
    std::unique_ptr<MpegStream> stream;
    EXPECT_EQ(MpegStream::Create(std::move(source), startOffset, stream), 0);
    return stream;
}

TEST(MpegStream, RecognisesTheFirstStartCode)
{
    struct Case {
        const char* name;
        Bytes data;
        MpegStream::Kind kind;
    };
    // The first start code alone decides: 0xBB followed by 0xBA is still Unrecognised. Leading
    // bytes are skipped one at a time, not by words, so in the garbage case the prefix is found at
    // offset 3 and in the zero case at offset 6.
    const Case cases[] = {
        { "pack header", { 0, 0, 1, 0xBA, 0x21 }, MpegStream::Kind::System },
        { "garbage, then a pack header", { 0x47, 0x11, 0x00, 0x00, 0x00, 0x01, 0xBA, 0 }, MpegStream::Kind::System },
        { "zero words, then a pack header", { 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xBA }, MpegStream::Kind::System },
        { "sequence header", { 0, 0, 1, 0xB3, 0x16 }, MpegStream::Kind::BareVideo },
        { "system header first", { 0, 0, 1, 0xBB, 0, 6, 0, 0, 1, 0xBA }, MpegStream::Kind::Unrecognised },
        { "no start code at all", { 1, 2, 3, 4, 5, 6, 7, 8 }, MpegStream::Kind::Unrecognised },
        { "empty", {}, MpegStream::Kind::Unrecognised },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = Make(c.data);
        EXPECT_EQ(stream->GetKind(), c.kind);
        if (c.kind != MpegStream::Kind::Unrecognised) {
            // A start code is 00 00 01 xx, so shifting out the last byte leaves 1 only if the
            // cursor sits exactly on the prefix.
            EXPECT_EQ(video::ReadStartCode(stream->cursor) >> 8, 1u);
        }
    }
}

TEST(MpegStream, FindsAStartCodeThatStraddlesABlockBoundary)
{
    // With 61 filler bytes the prefix fills offsets 61 to 63 and 0xBA is the first byte of the
    // second 64-byte block, so the search must carry the prefix across a refill.
    Bytes data(61, 0x55);
    data.insert(data.end(), { 0x00, 0x00, 0x01, 0xBA, 0x21, 0x22 });
    const auto stream = Make(data, 0, 64);
    EXPECT_EQ(stream->GetKind(), MpegStream::Kind::System);
    EXPECT_EQ(stream->bufferStartPosition + static_cast<std::uint64_t>(stream->cursor - stream->BufferStart()), 61u);
}

TEST(MpegStream, StartsAtTheStartOffset)
{
    Bytes data(100, 0x00);
    data.insert(data.end(), { 0x00, 0x00, 0x01, 0xBA, 0x21 });
    // A sequence header before the offset must not count.
    Bytes early { 0x00, 0x00, 0x01, 0xB3 };
    // Both codes are in the same data, at 0 and at 100, so the kind reported shows where the
    // search began.
    std::copy(early.begin(), early.end(), data.begin());
    EXPECT_EQ(Make(data, 100)->GetKind(), MpegStream::Kind::System);
    EXPECT_EQ(Make(data, 0)->GetKind(), MpegStream::Kind::BareVideo);
    // An offset past the end: the source is not moved from its end, nothing is read.
    EXPECT_EQ(Make(data, 1000)->GetKind(), MpegStream::Kind::Unrecognised);
}

TEST(MpegStream, RefillCarriesTheTailAndReadsAroundIt)
{
    Bytes data { 0x00, 0x00, 0x01, 0xBA };
    // Long enough that the four refills, 131062 bytes in all, never run the source dry; each read
    // can then equal the request.
    const Bytes rest = Counting(200000);
    data.insert(data.end(), rest.begin(), rest.end());
    MemorySource* source = nullptr;
    const auto stream = Make(data, 0, 32768, &source);
    // Carry plus request peaks at 32808 bytes: 40 + 32768 fits exactly, while 50 leaves room for
    // 32758.
    struct Case {
        std::size_t carry;
        std::size_t asked;
    };
    // Up to 40 carried bytes: a whole block; more: the block shrinks so the buffer never overflows.
    for (const Case c : { Case { 0, 32768 }, Case { 10, 32768 }, Case { 40, 32768 }, Case { 50, 32758 } }) {
        SCOPED_TRACE(c.carry);
        const std::uint64_t end = stream->bufferEndPosition;
        // Copied first, because Refill overwrites the buffer this tail lies in.
        const Bytes tail(stream->dataEnd - c.carry, stream->dataEnd);
        const std::size_t read = stream->Refill(c.carry);
        EXPECT_EQ(source->lastRequest, c.asked);
        EXPECT_EQ(read, c.asked);
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), stream->BufferStart()));
        EXPECT_EQ(stream->cursor, stream->BufferStart());
        // Carried bytes keep their stream position, so the buffer now starts that many bytes
        // before the old end.
        EXPECT_EQ(stream->bufferStartPosition, end - c.carry);
        EXPECT_EQ(stream->bufferEndPosition, end + read);
        EXPECT_EQ(static_cast<std::size_t>(stream->dataEnd - stream->BufferStart()), c.carry + read);
        EXPECT_EQ(stream->BufferStart()[0], data[stream->bufferStartPosition]);
    }
}

TEST(MpegStream, ADrySourceLeavesTheEndCodeBehindTheCarriedBytes)
{
    const Bytes data { 0, 0, 1, 0xBA, 7, 8, 9 };
    const auto stream = Make(data);
    // Opening has used up all seven bytes. The result counts only bytes read, so it is 0 although
    // four end code bytes are added before dataEnd.
    EXPECT_EQ(stream->Refill(3), 0u);
    EXPECT_EQ(Bytes(stream->BufferStart(), stream->dataEnd), (Bytes { 7, 8, 9, 0x00, 0x00, 0x01, 0xB9 }));
}

TEST(MpegStream, ReadAtMovesInsideTheBufferOrReadsToTheNextBlock)
{
    testing_support::StreamBuilder b;
    b.Pack().Bytes(Counting(5000));
    MemorySource* source = nullptr;
    const auto stream = Make(b.data, 0, 1024, &source);
    // Taken after opening, which has itself read from the source.
    const int reads = source->reads;
    stream->ReadAt(100, 16);
    EXPECT_EQ(source->reads, reads);
    EXPECT_EQ(stream->cursor, stream->BufferStart() + 100);
    EXPECT_EQ(stream->runEnd, stream->cursor + 16);

    stream->ReadAt(3000, 2000);
    // The read stops at the next multiple of 1024: from 3000 to 3072 is 72 bytes, and the other
    // 1928 of the 2000 wanted are left in bytesBeyond.
    EXPECT_EQ(source->lastRequest, 3072u - 3000u);
    EXPECT_EQ(stream->bufferStartPosition, 3000u);
    EXPECT_EQ(stream->cursor[0], b.data[3000]);
    EXPECT_EQ(stream->bytesBeyond, 2000u - 72u);
}

} // namespace
