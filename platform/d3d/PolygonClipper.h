#pragma once

#include <array>
#include <cstddef>

namespace platform {

// A polygon corner while the device clips: position (clip space, or screen x, y, depth and
// reciprocal w) and the attributes that are interpolated with it.
struct PolyVertex {
    enum Attribute { kR, kG, kB, kA, kSpecularR, kSpecularG, kSpecularB, kSpecularA, kU, kV, kAttributeCount };
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    std::array<float, kAttributeCount> attr {};
};

// Room for a triangle clipped by two planes, or by the four sides of a rectangle.
inline constexpr std::size_t kMaxClippedVertices = 9;
using ClippedPolygon = std::array<PolyVertex, kMaxClippedVertices>;

// Clips a triangle in clip space to 0 <= z <= w; answers the corners left (0, or 3 to 5).
std::size_t ClipNearFar(const PolyVertex& a, const PolyVertex& b, const PolyVertex& c, ClippedPolygon& out);

// Clips a screen-space polygon (x, y; w holds the reciprocal of w, u and v are already multiplied by
// it) to left <= x <= right, top <= y <= bottom; answers the corners left.
std::size_t ClipToRectangle(
    ClippedPolygon& polygon, std::size_t count, float left, float top, float right, float bottom);

} // namespace platform
