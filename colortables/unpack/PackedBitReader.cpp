/*
 * Cuts each field out of the accumulator after topping it up with whole bytes.
 */
#include "colortables/unpack/PackedBitReader.h"

namespace colortables {

std::uint32_t PackedBitReader::Read(unsigned bits)
{
    // The position now marks the field's lowest bit; a negative one means bits are missing, and
    // each byte loaded adds 8.
    position_ -= static_cast<int>(bits) - 1;
    while (position_ < 0) {
        std::uint8_t byte = 0;
        if (next_ < bytes_.size())
            byte = bytes_[next_++];
        else
            overrun_ = true;
        accumulator_ = accumulator_ << 8 | byte;
        position_ += 8;
    }
    const std::uint32_t value = (accumulator_ >> position_) & ((1u << bits) - 1);
    --position_;
    return value;
}

} // namespace colortables
