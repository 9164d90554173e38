/*
 * Tests pixel rectangles whose edges belong to them, so two that share only an edge, one ending at
 * 10 and one starting there, intersect.
 */
#include "engine/input/InclusiveRect.h"

namespace engine {

bool InclusiveRect::Intersects(const InclusiveRect& other) const
{
    if (other.left > right || other.top > bottom || other.right < left)
        return false;
    return other.bottom >= top;
}

bool InclusiveRect::ContainsPoint(std::int32_t x, std::int32_t y) const
{
    return left <= x && x <= right && top <= y && y <= bottom;
}

} // namespace engine
