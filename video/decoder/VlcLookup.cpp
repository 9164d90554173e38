/*
 * Builds the two lookup tables by writing each code word to every index that begins with its bits.
 * The codes must be prefix-free and no longer than maxLength, or entries would overwrite each
 * other or shifts go negative.
 */
#include "video/decoder/VlcLookup.h"

#include <algorithm>

namespace video {

VlcLookup::VlcLookup(std::span<const VlcCode> codes, int maxLength)
    : maxLength_(maxLength)
    , secondaryBits_(std::max(0, maxLength - kPrimaryBits))
    , secondaryMask_((1u << secondaryBits_) - 1)
    , primary_(std::size_t { 1 } << std::min(maxLength, kPrimaryBits), Entry { 0, 0 })
{
    const int primaryBits = std::min(maxLength, kPrimaryBits);
    for (const VlcCode& code : codes) {
        if (code.length <= primaryBits) {
            // With 8 primary bits, the code 011 leaves 5 spare bits and fills entries 96 to 127.
            const int spare = primaryBits - code.length;
            const std::uint32_t first = static_cast<std::uint32_t>(code.bits) << spare;
            for (std::uint32_t i = 0; i < (1u << spare); ++i)
                primary_[first + i] = Entry { code.value, code.length };
            continue;
        }
        const int tail = code.length - primaryBits;
        Entry& head = primary_[code.bits >> tail];
        if (head.length != kContinues) {
            // The primary entry's value holds where its block starts in the secondary table; codes
            // sharing these first bits share the block.
            head = Entry { static_cast<std::int16_t>(secondary_.size()), kContinues };
            secondary_.resize(secondary_.size() + (std::size_t { 1 } << secondaryBits_), Entry { 0, 0 });
        }
        const int spare = secondaryBits_ - tail;
        const std::uint32_t first = (code.bits & ((1u << tail) - 1)) << spare;
        // The entry keeps the whole code length, not just the tail.
        for (std::uint32_t i = 0; i < (1u << spare); ++i)
            secondary_[static_cast<std::size_t>(head.value) + first + i] = Entry { code.value, code.length };
    }
}

} // namespace video
