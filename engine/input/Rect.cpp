/*
 * Tests integer rectangles whose four edges all count as inside, so two that share only an edge
 * intersect.
 */
#include "engine/input/Rect.h"

namespace engine {

bool Rect::Intersects(const Rect& other) const
{
    if (other.left > right || other.top > bottom || other.right < left)
        return false;
    return other.bottom >= top;
}

bool Rect::ContainsPoint(std::int32_t x, std::int32_t y) const
{
    return left <= x && x <= right && top <= y && y <= bottom;
}

} // namespace engine
