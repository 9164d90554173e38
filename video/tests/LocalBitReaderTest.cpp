#include "video/bitstream/LocalBitReader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using video::BitReader;
using video::LocalBitReader;

// Hands out the chunks in turn, then reports the source dry.
struct CutSource {
    std::vector<std::vector<std::uint8_t>> chunks;
    std::size_t next = 0;

    static std::size_t Refill(BitReader& reader, void* user)
    {
        auto* self = static_cast<CutSource*>(user);
        if (self->next >= self->chunks.size())
            return 0;
        const auto& chunk = self->chunks[self->next++];
        reader.SetCurrent(chunk.data());
        return chunk.size();
    }
};

// The same bytes cut into chunks of `size` (the last one shorter).
CutSource CutInto(const std::vector<std::uint8_t>& bytes, std::size_t size)
{
    CutSource chunks;
    for (std::size_t at = 0; at < bytes.size(); at += size)
        chunks.chunks.emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + size));
    return chunks;
}

enum class ReaderOp { Peek, Read, Skip, PeekConsume };
struct ReaderStep {
    ReaderOp op;
    int n;
};

// The step on either reader, which offer the same reads.
template <typename Reader> std::uint32_t ApplyStep(Reader& r, const ReaderStep& s)
{
    switch (s.op) {
    case ReaderOp::Peek:
        return r.Peek(s.n);
    case ReaderOp::Read:
        return r.Read(s.n);
    case ReaderOp::Skip:
        r.Skip(s.n);
        return 0;
    case ReaderOp::PeekConsume: {
        const std::uint32_t v = r.Peek(16);
        r.Consume(s.n);
        return v;
    }
    }
    return 0;
}

// A local copy reads the same values as the reader and leaves it in the same state (window, bit
// index, bytes in hand), whether the bytes come in one chunk or cut so that refills fall inside
// its life, and past the end of the data into the sequence end codes.
TEST(LocalBitReader, ReadsAndLeavesTheReaderAsTheReaderItselfWould)
{
    std::mt19937 random(56);
    std::vector<std::uint8_t> bytes(400);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    // Every kind of step at every width, in a fixed shuffled order: some widths meet a window
    // holding exactly as many bits as they need, where one byte too many would show.
    std::vector<ReaderStep> steps;
    for (int n = 1; n <= 24; ++n) {
        steps.push_back({ ReaderOp::Peek, n });
        steps.push_back({ ReaderOp::Read, n });
        steps.push_back({ ReaderOp::Skip, n });
        steps.push_back({ ReaderOp::PeekConsume, std::min(n, 16) });
    }
    std::shuffle(steps.begin(), steps.end(), random);
    for (const std::size_t chunkSize :
        { std::size_t { 1 }, std::size_t { 2 }, std::size_t { 3 }, std::size_t { 5 }, std::size_t { 64 } }) {
        SCOPED_TRACE(chunkSize);
        CutSource plainSource = CutInto(bytes, chunkSize), localSource = CutInto(bytes, chunkSize);
        BitReader plain, held;
        plain.SetRefill(&CutSource::Refill, &plainSource);
        held.SetRefill(&CutSource::Refill, &localSource);
        const auto expectSameState = [&](std::size_t step) {
            EXPECT_EQ(held.window, plain.window) << step;
            EXPECT_EQ(held.bitIndex, plain.bitIndex) << step;
            EXPECT_EQ(held.BytesLeftInChunk(), plain.BytesLeftInChunk()) << step;
            EXPECT_EQ(
                held.ChunkStart() == BitReader::kSequenceEndCode, plain.ChunkStart() == BitReader::kSequenceEndCode)
                << step;
        };
        // Half the steps in one long-lived copy, the rest each in a copy of its own.
        {
            LocalBitReader local(held);
            for (std::size_t i = 0; i < steps.size() / 2; ++i)
                ASSERT_EQ(ApplyStep(local, steps[i]), ApplyStep(plain, steps[i])) << i;
        }
        expectSameState(steps.size() / 2);
        for (std::size_t i = steps.size() / 2; i < steps.size(); ++i) {
            {
                LocalBitReader local(held);
                ASSERT_EQ(ApplyStep(local, steps[i]), ApplyStep(plain, steps[i])) << i;
            }
            expectSameState(i);
        }
    }
}

// Zero bits just read are made unread back to the last one bit, but never beyond the 32 bits of
// the window.
TEST(LocalBitReader, RewindingZerosStopsAtTheLastOneBitOrTheWindowsTop)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        int read;
        std::uint32_t nextAfterRewind; // the next 8 bits
    };
    const Case cases[] = {
        { { 0b1010'0000, 0x00, 0xFF }, 16, 0b0000'0000 }, // back to the bit after the last one
        { { 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF }, 40, 0x00 }, // 40 zeros read: 32 in the window
    };
    for (const Case& c : cases) {
        CutSource source { { c.bytes } };
        BitReader reader;
        reader.SetRefill(&CutSource::Refill, &source);
        for (int left = c.read; left > 0; left -= 8)
            reader.Skip(std::min(left, 8));
        {
            LocalBitReader local(reader);
            local.RewindZeros();
        }
        EXPECT_EQ(reader.Peek(8), c.nextAfterRewind);
        if (c.read == 16)
            EXPECT_EQ(reader.bitIndex, 12); // the zeros after the first byte's last one bit
        else
            EXPECT_EQ(reader.bitIndex, 31);
    }
}

} // namespace
