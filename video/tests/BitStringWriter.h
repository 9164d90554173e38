#pragma once

// Test helper: builds a bit stream from code words written as printed bit strings ("0001 1") and
// from fixed-width fields.

#include <cstdint>
#include <string_view>
#include <vector>

namespace video::test {

class BitStringWriter {
public:
    // Appends the bits of a printed string; blanks are ignored.
    BitStringWriter& Bits(std::string_view printed)
    {
        for (const char c : printed) {
            if (c == '0' || c == '1')
                Bit(c == '1');
        }
        return *this;
    }
    BitStringWriter& Field(std::uint32_t value, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            Bit((value >> i) & 1);
        return *this;
    }
    // Pads with zero bits to a byte boundary, then appends a start code.
    BitStringWriter& StartCode(std::uint8_t code)
    {
        while (count_ % 8)
            Bit(false);
        return Field(0x000001, 24).Field(code, 8);
    }
    // The bytes, the last one padded with zeros.
    std::vector<std::uint8_t> Bytes() const { return bytes_; }

private:
    void Bit(bool one)
    {
        if (count_ % 8 == 0)
            bytes_.push_back(0);
        if (one)
            bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (count_ % 8));
        ++count_;
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
};

} // namespace video::test
