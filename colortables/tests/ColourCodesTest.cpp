/*
 * Checks ApplyCode and LiteralBits against rows that state how far each code moves the red, green
 * and blue fields, so the integer steps of both pixel layouts can be read as colour changes.
 * CheckSteps applies each row to one grey pixel and compares the fields that Split takes out
 * before and after. Code 18, which replaces the whole pixel, and the wrap of the running value do
 * not fit such rows and are tested directly.
 */
#include "colortables/unpack/ColourCodes.h"

#include <gtest/gtest.h>

namespace {

using colortables::ApplyCode;
using colortables::TableFormat;

// The codes written as steps of the pixel's red, green and blue fields. kLiteral marks a field
// replaced by the literal that follows the code.
constexpr int kLiteral = 99;

struct FieldStep {
    unsigned code;
    int red, green, blue;
};

struct Fields {
    int red, green, blue;
};

// The masks drop everything above the red field, so bit 15 of an Rgb555 value goes unchecked here.
Fields Split(TableFormat format, std::uint32_t v)
{
    if (format == TableFormat::Rgb555)
        return { static_cast<int>(v >> 10 & 31), static_cast<int>(v >> 5 & 31), static_cast<int>(v & 31) };
    return { static_cast<int>(v >> 11 & 31), static_cast<int>(v >> 5 & 63), static_cast<int>(v & 31) };
}

void CheckSteps(TableFormat format, const FieldStep* steps, std::size_t count)
{
    // A mid-grey start, so every step stays inside the fields.
    const std::uint32_t start
        = format == TableFormat::Rgb555 ? (16u << 10 | 16u << 5 | 16u) : (16u << 11 | 32u << 5 | 16u);
    const Fields before = Split(format, start);
    // 7 lies far from the starting fields of 16 or 32, so a field moved by one cannot pass for a
    // replaced one.
    constexpr std::uint32_t literal = 7;
    for (std::size_t i = 0; i < count; ++i) {
        const FieldStep& s = steps[i];
        SCOPED_TRACE(s.code);
        const Fields after = Split(format, ApplyCode(format, s.code, start, literal));
        EXPECT_EQ(after.red, s.red == kLiteral ? 7 : before.red + s.red);
        EXPECT_EQ(after.green, s.green == kLiteral ? 7 : before.green + s.green);
        EXPECT_EQ(after.blue, s.blue == kLiteral ? 7 : before.blue + s.blue);
    }
}

TEST(ColourCodes, Rgb555StepsMoveEachFieldByOneOrSetALiteral)
{
    // A row sums to the step in the code table: code 3 is -1024 + 32 - 1 = -993.
    static const FieldStep kSteps[] = {
        { 0, 0, 0, 1 },
        { 1, 1, 0, 0 },
        { 2, 1, 0, -1 }, // the three short codes
        { 3, -1, 1, -1 },
        { 4, -1, 1, 0 },
        { 5, 0, 1, -1 },
        { 6, 0, 1, 0 },
        { 7, 0, 0, -1 },
        { 8, -1, 0, 0 },
        { 9, -1, 0, -1 },
        { 10, -1, 1, 1 },
        { 11, 0, 0, kLiteral },
        { 12, 0, 1, kLiteral },
        { 13, 1, 0, kLiteral },
        { 14, kLiteral, 1, 0 },
        { 15, kLiteral, 1, 1 },
        { 16, kLiteral, 0, 0 },
        { 17, kLiteral, 0, 1 },
    };
    CheckSteps(TableFormat::Rgb555, kSteps, std::size(kSteps));
    EXPECT_EQ(colortables::LiteralBits(TableFormat::Rgb555, 18), 15u);
    EXPECT_EQ(ApplyCode(TableFormat::Rgb555, 18, 0x1234, 0x0220), 0x0220u);
}

TEST(ColourCodes, Rgb565StepsMoveEachFieldByOneOrSetALiteral)
{
    // Green has six bits here, so one red step is 2048 while one green step stays 32: code 10 is
    // 2048 - 32 + 1 = 2017.
    static const FieldStep kSteps[] = {
        { 0, 0, 0, 1 },
        { 1, 0, 1, 0 },
        { 2, 0, 1, -1 }, // the three short codes
        { 3, 1, 0, -1 },
        { 4, 1, 0, 0 },
        { 5, 0, 0, -1 },
        { 6, 1, -1, 0 },
        { 7, 0, -1, 0 },
        { 8, -1, 0, 0 },
        { 9, -1, 0, 1 },
        { 10, 1, -1, 1 },
        { 11, 0, -1, 1 },
        { 12, 1, 1, 0 },
        { 13, 1, 1, -1 },
        { 14, 1, 0, 1 },
        { 15, 1, 0, kLiteral },
        { 16, 0, 0, kLiteral },
        { 17, 0, 1, kLiteral },
    };
    CheckSteps(TableFormat::Rgb565, kSteps, std::size(kSteps));
    EXPECT_EQ(colortables::LiteralBits(TableFormat::Rgb565, 18), 16u);
    // Nothing of the old value 0x1234 may show through a whole literal.
    EXPECT_EQ(ApplyCode(TableFormat::Rgb565, 18, 0x1234, 0xFFFF), 0xFFFFu);
}

TEST(ColourCodes, ArithmeticWrapsAndOnlyTheLowBitsCount)
{
    // From 0, "minus one" wraps the running value; the stored pixel is its low 16 bits.
    EXPECT_EQ(static_cast<std::uint16_t>(ApplyCode(TableFormat::Rgb565, 5, 0, 0)), 0xFFFF);
    EXPECT_EQ(ApplyCode(TableFormat::Rgb565, 0, 0xFFFFFFFFu, 0), 0u);
}

} // namespace
