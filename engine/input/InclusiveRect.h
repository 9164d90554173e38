#pragma once

#include <cstdint>

namespace engine {

// A rectangle of pixels with every edge inclusive.
struct InclusiveRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool Intersects(const InclusiveRect& other) const;
    bool ContainsPoint(std::int32_t x, std::int32_t y) const;
};

} // namespace engine
