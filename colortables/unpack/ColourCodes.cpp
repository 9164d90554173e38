#include "colortables/unpack/ColourCodes.h"

#include <array>

namespace colortables {
namespace {

enum class Kind : std::uint8_t { Add, MaskLow, MaskHigh, Literal };

// One step: v' = v + add (Add); ((v + add) & mask) + literal (MaskLow, literal in the low field);
// ((v + add) & mask) + (literal << 10) (MaskHigh); literal (Literal).
struct Step {
    Kind kind;
    std::int32_t add;
    std::uint32_t mask;
    unsigned bits;
};

constexpr Step Add(std::int32_t delta)
{
    return { Kind::Add, delta, 0, 0 };
}

constexpr std::array<Step, kCodeCount> kSteps555 = { {
    Add(1), // c = 0
    Add(1024), // c = 1
    Add(1023), // c = 2
    Add(-993), // d = 0
    Add(-992), // d = 1
    Add(31), // d = 2
    Add(32), // d = 3
    Add(-1), // d = 4
    Add(-1024), // d = 5
    Add(-1025), // d = 6
    Add(-991), // d = 7
    { Kind::MaskLow, 0, 0x7FE0, 5 }, // d = 8
    { Kind::MaskLow, 0x20, 0x7FE0, 5 }, // d = 9
    { Kind::MaskLow, 0x400, 0x7FE0, 5 }, // d = 10
    { Kind::MaskHigh, 0x20, 0x3FF, 5 }, // d = 11
    { Kind::MaskHigh, 0x21, 0x3FF, 5 }, // d = 12
    { Kind::MaskHigh, 0, 0x3FF, 5 }, // d = 13
    { Kind::MaskHigh, 1, 0x3FF, 5 }, // d = 14
    { Kind::Literal, 0, 0, 15 }, // d = 15
} };

constexpr std::array<Step, kCodeCount> kSteps565 = { {
    Add(1), // c = 0
    Add(32), // c = 1
    Add(31), // c = 2
    Add(2047), // d = 0
    Add(2048), // d = 1
    Add(-1), // d = 2
    Add(2016), // d = 3
    Add(-32), // d = 4
    Add(-2048), // d = 5
    Add(-2047), // d = 6
    Add(2017), // d = 7
    Add(-31), // d = 8
    Add(2080), // d = 9
    Add(2079), // d = 10
    Add(2049), // d = 11
    { Kind::MaskLow, 0x800, 0xFFE0, 5 }, // d = 12
    { Kind::MaskLow, 0, 0xFFE0, 5 }, // d = 13
    { Kind::MaskLow, 0x20, 0xFFE0, 5 }, // d = 14
    { Kind::Literal, 0, 0, 16 }, // d = 15
} };

const Step& StepOf(TableFormat format, unsigned code)
{
    return (format == TableFormat::Rgb555 ? kSteps555 : kSteps565)[code < kCodeCount ? code : kCodeCount - 1];
}

} // namespace

unsigned LiteralBits(TableFormat format, unsigned code)
{
    return StepOf(format, code).bits;
}

std::uint32_t ApplyCode(TableFormat format, unsigned code, std::uint32_t v, std::uint32_t literal)
{
    const Step& step = StepOf(format, code);
    const std::uint32_t moved = v + static_cast<std::uint32_t>(step.add);
    switch (step.kind) {
    case Kind::Add:
        return moved;
    case Kind::MaskLow:
        return (moved & step.mask) + literal;
    case Kind::MaskHigh:
        return (moved & step.mask) + (literal << 10);
    case Kind::Literal:
        break;
    }
    return literal;
}

} // namespace colortables
