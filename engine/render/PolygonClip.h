#pragma once

#include "engine/render/PipelineVertex.h"

#include <cstddef>

namespace engine {

// A screen rectangle in the order left, bottom, right, top. A point is inside when
// left <= x < right and top <= y < bottom.
struct ClipRect {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// The most vertices a polygon may have going into the clipper; each of the four edges can add one.
inline constexpr std::size_t kMaxClipInput = 12;
inline constexpr std::size_t kMaxClipOutput = kMaxClipInput + 4;

// Clips a convex polygon against the rectangle into `out` (room for kMaxClipOutput vertices) and
// answers how many vertices remain: 0 when it lies wholly outside one edge (or has more than
// kMaxClipInput vertices), a plain copy when it lies wholly inside. New vertices interpolate
// position, depth, reciprocal w, the four diffuse bytes and the specular fog byte (the other
// specular bytes become 0).
std::size_t ClipPolygon(const ClipRect& rect, PipelineVertex* out, const PipelineVertex* in, std::size_t count);
// The same, also interpolating the texture coordinates.
std::size_t ClipPolygonTextured(const ClipRect& rect, PipelineVertex* out, const PipelineVertex* in, std::size_t count);

} // namespace engine
