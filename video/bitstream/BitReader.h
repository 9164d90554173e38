#pragma once

#include <cstddef>
#include <cstdint>

namespace video {

// Reads fields most significant bit first from bytes handed over by a refill callback. The
// video and audio decoders share it. A source that has run dry reads as the sequence end code
// 00 00 01 B7, over and over, so no reader ever waits for data that will not come.
//
// The window holds up to 32 bits shifted in from the right; bitIndex is the bit number of the next
// unread bit (-1 when nothing is unread). Decoders with hot loops may use the public fields
// directly, as long as they keep that invariant.
class BitReader {
public:
    // Called when the bytes in hand are used up: it points the reader at new bytes with
    // SetCurrent and answers their count; 0 means that no more data will come.
    using RefillFn = std::size_t (*)(BitReader& reader, void* user);

    static constexpr std::uint8_t kSequenceEndCode[4] = { 0x00, 0x00, 0x01, 0xB7 };

    void SetRefill(RefillFn refill, void* user)
    {
        refill_ = refill;
        user_ = user;
    }
    // For the refill callback: where the new bytes start.
    void SetCurrent(const std::uint8_t* bytes) { current = bytes; }
    // Empties the reader: no bytes in hand, nothing unread in the window.
    void Reset();

    // The next byte, refilling first when the bytes in hand are used up.
    std::uint8_t NextByte()
    {
        if (current == end)
            Refill();
        return *current++;
    }

    // n from 1 to 24.
    std::uint32_t Read(int n)
    {
        const std::uint32_t value = Peek(n);
        bitIndex -= n;
        return value;
    }
    std::uint32_t Read16() { return Read(16); }
    std::uint32_t Peek(int n)
    {
        while (bitIndex < n - 1) {
            window = window << 8 | NextByte();
            bitIndex += 8;
        }
        return (window >> (bitIndex - n + 1)) & ((1u << n) - 1);
    }
    void Skip(int n)
    {
        Peek(n);
        bitIndex -= n;
    }
    // Drops n bits that a Peek of at least n bits has just brought into the window.
    void Consume(int n) { bitIndex -= n; }
    // Makes the last n bits unread again; never beyond the window.
    void GiveBack(int n)
    {
        bitIndex += n;
        if (bitIndex > 31)
            bitIndex = 31;
    }
    // Drops the unread bits of a partly read byte.
    void AlignToByte() { bitIndex -= (bitIndex + 1) % 8; }

    std::size_t BytesLeftInChunk() const { return static_cast<std::size_t>(end - current); }
    const std::uint8_t* ChunkStart() const { return chunkStart_; }
    std::size_t ChunkSize() const { return chunkSize_; }

    const std::uint8_t* current = nullptr;
    const std::uint8_t* end = nullptr;
    std::uint32_t window = 0;
    int bitIndex = -1;

private:
    void Refill();

    RefillFn refill_ = nullptr;
    void* user_ = nullptr;
    const std::uint8_t* chunkStart_ = nullptr;
    std::size_t chunkSize_ = 0;
};

} // namespace video
