#pragma once

#include "engine/render/Font.h"

namespace engine {

// A one-row digit font: a first cell for unknown characters, then "0" to "9", ",", "-", "+",
// "." and "x".
class FontNumbers : public Font {
public:
    static constexpr ClassId kClassId = 0x2053;

    using Font::Font;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    std::uint32_t GetGlyphX(std::uint8_t c) const override;
    std::uint32_t GetGlyphY(std::uint8_t c) const override;
};

} // namespace engine
