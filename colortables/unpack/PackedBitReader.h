#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace colortables {

// Reads fields of up to 16 bits from a packed table, most significant bit first (the top bit of
// the first byte is the first bit). Bytes enter a 32-bit accumulator from the right as needed.
// A read past the end yields zero bits and sets a sticky overrun flag.
class PackedBitReader {
public:
    explicit PackedBitReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    std::uint32_t Read(unsigned bits);
    bool Overrun() const { return overrun_; }
    // Bytes shifted into the accumulator so far.
    std::size_t BytesUsed() const { return next_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
    std::uint32_t accumulator_ = 0;
    int position_ = -1; // index of the next bit to read, counted from the least significant; -1 empty
    bool overrun_ = false;
};

} // namespace colortables
