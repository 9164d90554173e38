/*
 * Carries one running value through the table: a 0 bit repeats it, a 1 bit introduces a code that
 * changes it.
 */
#include "colortables/unpack/TableUnpacker.h"

#include "colortables/unpack/PackedBitReader.h"

namespace colortables {

bool UnpackTable(
    TableFormat format, std::span<const std::uint8_t> packed, std::span<std::uint16_t, kTableEntries> table)
{
    PackedBitReader in(packed);
    std::uint32_t v = 0;
    for (std::uint16_t& entry : table) {
        if (in.Read(1) != 0) {
            unsigned code = in.Read(2);
            if (code == kShortCodes)
                code = kShortCodes + in.Read(4);
            const unsigned bits = LiteralBits(format, code);
            const std::uint32_t literal = bits != 0 ? in.Read(bits) : 0;
            v = ApplyCode(format, code, v, literal);
        }
        // Only the stored copy is cut to 16 bits; v keeps its upper bits for the next step.
        entry = static_cast<std::uint16_t>(v);
    }
    // Unused bits in the last byte are accepted, a whole unused byte is not.
    return !in.Overrun() && in.BytesUsed() == packed.size();
}

} // namespace colortables
