/*
 * Cuts a convex polygon to a rectangle with up to four passes, one for each edge, the output of
 * one feeding the next. Out codes settle the simple cases first and then pick the edges that need
 * a pass. The two public functions share this path and differ only in whether new vertices receive
 * interpolated texture coordinates.
 */
#include "engine/render/PolygonClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// One bit stands for each edge, so codes combine: a bit set in every vertex means the polygon lies
// wholly beyond that edge, a bit set in at least one means the edge needs a pass.
constexpr unsigned kLeftOut = 8;
constexpr unsigned kRightOut = 4;
constexpr unsigned kTopOut = 2;
constexpr unsigned kBottomOut = 1;

unsigned OutCode(const ClipRect& rect, const PipelineVertex& v)
{
    // These comparisons must stay the exact opposites of the tests given to the passes in Clip, or
    // a vertex could be outside an edge whose pass is skipped.
    unsigned code = 0;
    if (v.x < rect.left)
        code |= kLeftOut;
    if (v.x >= rect.right)
        code |= kRightOut;
    if (v.y < rect.top)
        code |= kTopOut;
    if (v.y >= rect.bottom)
        code |= kBottomOut;
    return code;
}

std::uint32_t LerpByte(std::uint32_t a, std::uint32_t b, int shift, float t)
{
    const float from = static_cast<float>((a >> shift) & 0xFF);
    const float to = static_cast<float>((b >> shift) & 0xFF);
    // The fraction is cut off, not rounded: from 200 to 101 at t = 0.5 gives 150.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(from + (to - from) * t)) & 0xFF;
}

// The vertex on the clip line between p and c, where the crossing coordinate meets `line`.
PipelineVertex Cross(const PipelineVertex& p, const PipelineVertex& c, bool vertical, float line, bool textured)
{
    const float from = vertical ? p.x : p.y;
    const float to = vertical ? c.x : c.y;
    // The divisor is not 0, because ClipPass calls this only when one end is inside and the other
    // outside. From 10 to -30 with the line at 0, t is -10 / -40 = 0.25.
    const float t = (line - from) / (to - from);
    PipelineVertex v;
    if (vertical) {
        // Taking the line itself, not an interpolated value, keeps rounding from moving the vertex
        // off the edge. On the right and bottom edges it thus sits on the coordinate that the
        // inside test excludes.
        v.x = line;
        v.y = p.y + (c.y - p.y) * t;
    } else {
        v.x = p.x + (c.x - p.x) * t;
        v.y = line;
    }
    v.z = p.z + (c.z - p.z) * t;
    v.rhw = p.rhw + (c.rhw - p.rhw) * t;
    v.colour = 0;
    for (int shift = 0; shift < 32; shift += 8)
        v.colour |= LerpByte(p.colour, c.colour, shift, t) << shift;
    v.specular = LerpByte(p.specular, c.specular, 24, t) << 24;
    if (textured) {
        v.tu = p.tu + (c.tu - p.tu) * t;
        v.tv = p.tv + (c.tv - p.tv) * t;
    }
    return v;
}

// One Sutherland-Hodgman pass against one edge of the rectangle.
template <typename Inside>
std::size_t ClipPass(const PipelineVertex* in, std::size_t count, PipelineVertex* out, bool vertical, float line,
    bool textured, Inside inside)
{
    // A convex polygon gains at most one vertex a pass; the bound keeps any other input in the buffer.
    std::size_t written = 0;
    // One step can write two vertices, a crossing and the current one, so room for both is
    // required before it starts.
    for (std::size_t i = 0; i < count && written + 2 <= kMaxClipOutput; ++i) {
        // The index wraps so that the closing side is clipped too: with 4 vertices, i = 0 pairs
        // with vertex 3.
        const PipelineVertex& previous = in[(i + count - 1) % count];
        const PipelineVertex& current = in[i];
        const bool previousIn = inside(previous);
        if (inside(current)) {
            if (!previousIn)
                out[written++] = Cross(previous, current, vertical, line, textured);
            out[written++] = current;
        } else if (previousIn) {
            out[written++] = Cross(previous, current, vertical, line, textured);
        }
    }
    return written;
}

std::size_t Clip(const ClipRect& rect, PipelineVertex* out, const PipelineVertex* in, std::size_t count, bool textured)
{
    if (count == 0 || count > kMaxClipInput)
        return 0;
    unsigned all = 0xF;
    unsigned any = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A NaN fails every comparison and would get code 0, passing for a point inside; an
        // infinite coordinate would spoil the interpolation.
        if (!std::isfinite(in[i].x) || !std::isfinite(in[i].y))
            return 0;
        const unsigned code = OutCode(rect, in[i]);
        all &= code;
        any |= code;
    }
    if (all != 0)
        return 0;
    if (any == 0) {
        std::copy(in, in + count, out);
        return count;
    }
    std::array<PipelineVertex, kMaxClipOutput> a;
    std::array<PipelineVertex, kMaxClipOutput> b;
    std::copy(in, in + count, a.begin());
    PipelineVertex* source = a.data();
    PipelineVertex* target = b.data();
    auto pass = [&](unsigned bit, bool vertical, float line, auto inside) {
        // Codes of the original vertices are enough for all passes, since a new vertex lies
        // between two old ones and cannot go beyond an edge that none of them crossed.
        if ((any & bit) == 0 || count == 0)
            return;
        count = ClipPass(source, count, target, vertical, line, textured, inside);
        // Swapping only after a pass has run keeps source on the newest polygon, even when passes
        // are skipped.
        std::swap(source, target);
    };
    pass(kLeftOut, true, rect.left, [&](const PipelineVertex& v) { return v.x >= rect.left; });
    pass(kTopOut, false, rect.top, [&](const PipelineVertex& v) { return v.y >= rect.top; });
    pass(kRightOut, true, rect.right, [&](const PipelineVertex& v) { return v.x < rect.right; });
    pass(kBottomOut, false, rect.bottom, [&](const PipelineVertex& v) { return v.y < rect.bottom; });
    std::copy(source, source + count, out);
    return count;
}

} // namespace

std::size_t ClipPolygon(const ClipRect& rect, PipelineVertex* out, const PipelineVertex* in, std::size_t count)
{
    return Clip(rect, out, in, count, false);
}

std::size_t ClipPolygonTextured(const ClipRect& rect, PipelineVertex* out, const PipelineVertex* in, std::size_t count)
{
    return Clip(rect, out, in, count, true);
}

} // namespace engine
