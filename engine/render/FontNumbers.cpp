#include "engine/render/FontNumbers.h"

namespace engine {

namespace {

// The cell of a character: 1-10 for the digits, then the punctuation; 0 for anything else.
std::uint32_t CellOf(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0' + 1u;
    switch (c) {
    case ',':
        return 11;
    case '-':
        return 12;
    case '+':
        return 13;
    case '.':
        return 14;
    case 'x':
    case 'X':
        return 15;
    default:
        return 0;
    }
}

} // namespace

bool FontNumbers::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Font::IsKindOf(id);
}

ClassId FontNumbers::GetClassId() const
{
    return kClassId;
}

std::uint32_t FontNumbers::GetGlyphX(std::uint8_t c) const
{
    if (HasError())
        return 0;
    return InsideOrZero(CellWidth() * CellOf(c), CellWidth(), Width());
}

std::uint32_t FontNumbers::GetGlyphY(std::uint8_t) const
{
    return 0;
}

} // namespace engine
