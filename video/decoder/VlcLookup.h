#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace video {

// One code word of a variable-length code: its bits (most significant first) and their count.
struct VlcCode {
    std::uint16_t bits;
    std::uint8_t length;
    std::int16_t value;
};

// Decodes a prefix-free code by lookup: the first kPrimaryBits of a peek of maxLength bits index a
// primary table; longer codes continue in a second table reached from their primary entry. Every
// index of both tables is defined, so any input looks up safely; an unused code gives length 0.
class VlcLookup {
public:
    struct Entry {
        std::int16_t value;
        std::uint8_t length; // 0: no code word starts with these bits
    };

    VlcLookup(std::span<const VlcCode> codes, int maxLength);

    int MaxLength() const { return maxLength_; }

    // bits: the next MaxLength() bits of the stream.
    Entry Find(std::uint32_t bits) const
    {
        const Entry e = primary_[bits >> secondaryBits_];
        if (e.length != kContinues)
            return e;
        return secondary_[static_cast<std::size_t>(e.value) + (bits & secondaryMask_)];
    }

private:
    static constexpr int kPrimaryBits = 8;
    static constexpr std::uint8_t kContinues = 0xFF;

    int maxLength_;
    int secondaryBits_;
    std::uint32_t secondaryMask_;
    std::vector<Entry> primary_;
    std::vector<Entry> secondary_;
};

} // namespace video
