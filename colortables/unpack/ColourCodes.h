#pragma once

#include <cstdint>

// The move codes of a packed colour table. After a 1 bit, a 2-bit code c of 0..2 moves the running
// pixel value by one of three frequent steps; c = 3 is followed by a 4-bit code d that selects a
// less frequent step, a step with a literal field, or (d = 15) a whole literal pixel. Both
// libraries share the scheme; the steps differ with the pixel layout.
namespace colortables {

enum class TableFormat : std::uint8_t { Rgb565 = 0, Rgb555 = 1 };

// Codes are numbered 0..2 for the short codes and 3 + d for the long ones.
inline constexpr unsigned kShortCodes = 3;
inline constexpr unsigned kLongCodes = 16;
inline constexpr unsigned kCodeCount = kShortCodes + kLongCodes;

// How many literal bits follow the code (0, 5, 15 or 16).
unsigned LiteralBits(TableFormat format, unsigned code);

// The running value after applying the code to v with the literal read after it. Arithmetic wraps
// at 32 bits; only the low 16 bits of the result are stored as a pixel.
std::uint32_t ApplyCode(TableFormat format, unsigned code, std::uint32_t v, std::uint32_t literal);

// Bits taken by the code itself, the leading 1 bit included (3 or 7), without its literal.
constexpr unsigned CodeBits(unsigned code)
{
    return code < kShortCodes ? 3 : 7;
}

} // namespace colortables
