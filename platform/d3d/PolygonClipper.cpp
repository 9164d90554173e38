/*
 * Cuts convex polygons with planes, one ClipPass for each plane. A pass reads one array and writes
 * another, so the two public functions bounce the corners between the caller's array and a scratch
 * one, ending in the caller's. Position and attributes are cut by the same linear blend. As soon
 * as fewer than three corners remain, the answer is 0.
 */
#include "platform/d3d/PolygonClipper.h"

#include <algorithm>

namespace platform {

namespace {

PolyVertex Lerp(const PolyVertex& a, const PolyVertex& b, float t)
{
    PolyVertex out;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.z = a.z + (b.z - a.z) * t;
    out.w = a.w + (b.w - a.w) * t;
    for (std::size_t i = 0; i < PolyVertex::kAttributeCount; ++i)
        out.attr[i] = a.attr[i] + (b.attr[i] - a.attr[i]) * t;
    return out;
}

// One Sutherland-Hodgman pass: keeps the side where distance(v) >= 0.
template <typename Distance>
std::size_t ClipPass(const PolyVertex* in, std::size_t count, PolyVertex* out, Distance distance)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const PolyVertex& current = in[i];
        // The modulo closes the outline: the last corner's neighbour is the first.
        const PolyVertex& next = in[(i + 1) % count];
        const float dc = distance(current);
        const float dn = distance(next);
        if (dc >= 0)
            out[kept++] = current;
        if ((dc >= 0) != (dn >= 0)) {
            // The signs differ here, so the divisor is not zero. With dc = 3 and dn = -1 the cut
            // lies at t = 3 / 4 of the way to next.
            PolyVertex cut = Lerp(current, next, dc / (dc - dn));
            out[kept++] = cut;
        }
    }
    return kept;
}

} // namespace

std::size_t ClipNearFar(const PolyVertex& a, const PolyVertex& b, const PolyVertex& c, ClippedPolygon& out)
{
    const auto nearDistance = [](const PolyVertex& v) { return v.z; };
    const auto farDistance = [](const PolyVertex& v) { return v.w - v.z; };
    const bool inside = nearDistance(a) >= 0 && nearDistance(b) >= 0 && nearDistance(c) >= 0 && farDistance(a) >= 0
        && farDistance(b) >= 0 && farDistance(c) >= 0;
    // Filled before the test because a triangle wholly inside is answered from out, and the near
    // pass reads its corners from there.
    out[0] = a;
    out[1] = b;
    out[2] = c;
    if (inside)
        return 3;
    ClippedPolygon scratch;
    const std::size_t afterNear = ClipPass(out.data(), 3, scratch.data(), nearDistance);
    if (afterNear < 3)
        return 0;
    const std::size_t afterFar = ClipPass(scratch.data(), afterNear, out.data(), farDistance);
    return afterFar < 3 ? 0 : afterFar;
}

std::size_t ClipToRectangle(
    ClippedPolygon& polygon, std::size_t count, float left, float top, float right, float bottom)
{
    ClippedPolygon scratch;
    // Four passes alternate between the arrays, so the last one writes back into polygon.
    count = ClipPass(polygon.data(), count, scratch.data(), [left](const PolyVertex& v) { return v.x - left; });
    if (count < 3)
        return 0;
    count = ClipPass(scratch.data(), count, polygon.data(), [top](const PolyVertex& v) { return v.y - top; });
    if (count < 3)
        return 0;
    count = ClipPass(polygon.data(), count, scratch.data(), [right](const PolyVertex& v) { return right - v.x; });
    if (count < 3)
        return 0;
    count = ClipPass(scratch.data(), count, polygon.data(), [bottom](const PolyVertex& v) { return bottom - v.y; });
    if (count < 3)
        return 0;
    // Cuts land on the lines up to rounding; hold them to the rectangle exactly.
    for (std::size_t i = 0; i < count; ++i) {
        polygon[i].x = std::clamp(polygon[i].x, left, right);
        polygon[i].y = std::clamp(polygon[i].y, top, bottom);
    }
    return count;
}

} // namespace platform
