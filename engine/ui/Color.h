#pragma once

#include "engine/core/Object.h"

#include <cstdint>

namespace engine {

// Red, green, blue and alpha, one byte each, with conversion to 16-bit pixels.
class Color : public Object {
public:
    static constexpr ClassId kClassId = 0x2057;

    Color() = default;
    Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { Set(r, g, b, a); }

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The four bytes in the order red, green, blue, alpha.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    void Clear() { Set(0, 0, 0, 0); }
    void Set(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // 5 bits a channel with the top bit always set.
    std::uint16_t ToRGB555() const;
    // 5, 6 and 5 bits.
    std::uint16_t ToRGB565() const;

    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
};

} // namespace engine
