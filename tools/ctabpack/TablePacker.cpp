/*
 * Encodes a table greedily, one entry at a time. PackTable keeps in v the value reached so far,
 * asks FindLiteral which codes can turn it into the next entry, and sends the cheapest one to
 * BitWriter. Each choice looks at a single entry, not at its effect on later ones.
 */
#include "tools/ctabpack/TablePacker.h"

namespace ctabpack {
namespace {

// Appends fields most significant bit first.
class BitWriter {
public:
    void Write(std::uint32_t value, unsigned bits)
    {
        // Writing 5 in 3 bits to an empty writer gives 0xA0; the unused low bits of the last byte
        // stay zero.
        for (unsigned i = bits; i-- > 0;) {
            if (used_ == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() |= static_cast<std::uint8_t>(0x80 >> used_);
            used_ = (used_ + 1) & 7;
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    unsigned used_ = 0;
};

// The literal that makes a code yield target from v, if there is one: a literal field replaces
// the low 5 bits, bits 10..14, or the whole value.
bool FindLiteral(
    colortables::TableFormat format, unsigned code, std::uint32_t v, std::uint16_t target, std::uint32_t& literal)
{
    const unsigned bits = colortables::LiteralBits(format, code);
    if (bits == 0) {
        literal = 0;
        return static_cast<std::uint16_t>(colortables::ApplyCode(format, code, v, 0)) == target;
    }
    // A literal this wide is taken as the entry itself. With 15 bits, an entry with its top bit
    // set does not fit and the code is refused.
    if (bits >= 15) {
        literal = target;
        return (target >> bits) == 0;
    }
    // Tries each literal through ApplyCode, so the search follows the decoding rule itself; 5 bits
    // mean at most 32 tries.
    for (std::uint32_t candidate = 0; candidate < (1u << bits); ++candidate) {
        if (static_cast<std::uint16_t>(colortables::ApplyCode(format, code, v, candidate)) == target) {
            literal = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::uint8_t> PackTable(colortables::TableFormat format, std::span<const std::uint16_t> table)
{
    using colortables::kCodeCount;
    using colortables::kShortCodes;
    BitWriter out;
    std::uint32_t v = 0;
    bool first = true;
    for (const std::uint16_t target : table) {
        // The stream always opens with a whole literal, so the first entry never relies on v = 0.
        if (!first && static_cast<std::uint16_t>(v) == target) {
            out.Write(0, 1);
            continue;
        }
        unsigned best = kCodeCount;
        unsigned bestBits = 0;
        std::uint32_t bestLiteral = 0;
        for (unsigned code = first ? kCodeCount - 1 : 0; code < kCodeCount; ++code) {
            std::uint32_t literal = 0;
            if (!FindLiteral(format, code, v, target, literal))
                continue;
            const unsigned bits = colortables::CodeBits(code) + colortables::LiteralBits(format, code);
            // The strict comparison keeps the lowest-numbered code when costs tie.
            if (best == kCodeCount || bits < bestBits) {
                best = code;
                bestBits = bits;
                bestLiteral = literal;
            }
        }
        out.Write(1, 1);
        if (best < kShortCodes) {
            out.Write(best, 2);
        } else {
            // The value kShortCodes in the two-bit field is the escape announcing a four-bit index
            // for the longer codes.
            out.Write(kShortCodes, 2);
            out.Write(best - kShortCodes, 4);
        }
        const unsigned literalBits = colortables::LiteralBits(format, best);
        if (literalBits != 0)
            out.Write(bestLiteral, literalBits);
        // Carries on from the full result of ApplyCode rather than from target, because matches
        // compare only the low 16 bits.
        v = colortables::ApplyCode(format, best, v, bestLiteral);
        first = false;
    }
    return out.Take();
}

} // namespace ctabpack
