#pragma once

#include "video/bitstream/BitReader.h"

#include <cstdint>

namespace video {

// A BitReader's public fields copied into locals for a hot loop, so that the compiler keeps them
// in registers instead of storing them back after every field read. It reads exactly as the
// reader does (the same window, the same bytes shifted in at the same moments) and hands the
// fields back when the bytes in hand run out (for the reader's refill) and when it goes out of
// scope. Nothing may use the reader itself while a LocalBitReader on it lives.
class LocalBitReader {
public:
    explicit LocalBitReader(BitReader& reader)
        : reader_(reader)
    {
        Load();
    }
    ~LocalBitReader() { Store(); }
    LocalBitReader(const LocalBitReader&) = delete;
    LocalBitReader& operator=(const LocalBitReader&) = delete;

    // As BitReader's: n from 1 to 24.
    std::uint32_t Peek(int n)
    {
        while (bitIndex_ < n - 1) {
            // The byte first: a refill then need not keep the window across its call.
            const std::uint8_t byte = NextByte();
            window_ = window_ << 8 | byte;
            bitIndex_ += 8;
        }
        return (window_ >> (bitIndex_ - n + 1)) & ((1u << n) - 1);
    }
    std::uint32_t Read(int n)
    {
        const std::uint32_t value = Peek(n);
        bitIndex_ -= n;
        return value;
    }
    void Skip(int n)
    {
        Peek(n);
        bitIndex_ -= n;
    }
    // Drops n bits that a Peek of at least n bits has just brought into the window.
    void Consume(int n) { bitIndex_ -= n; }

    // After an invalid code: makes the zero bits just read unread again, back to the last one bit
    // (never beyond the window).
    void RewindZeros()
    {
        while (bitIndex_ < 31 && !((window_ >> (bitIndex_ + 1)) & 1))
            ++bitIndex_;
    }

private:
    std::uint8_t NextByte()
    {
        if (current_ == end_) {
            Store();
            const std::uint8_t byte = reader_.NextByte();
            Load();
            return byte;
        }
        return *current_++;
    }
    void Load()
    {
        current_ = reader_.current;
        end_ = reader_.end;
        window_ = reader_.window;
        bitIndex_ = reader_.bitIndex;
    }
    void Store()
    {
        reader_.current = current_;
        reader_.end = end_;
        reader_.window = window_;
        reader_.bitIndex = bitIndex_;
    }

    BitReader& reader_;
    const std::uint8_t* current_;
    const std::uint8_t* end_;
    std::uint32_t window_;
    int bitIndex_;
};

} // namespace video
