/*
 * Carries vertex arrays through a matrix, a clip against z = 0 and a perspective divide onto the
 * screen. Vectors are rows multiplied from the left, so row 3 of the matrix holds the translation.
 * Between TransformPoints and ProjectToScreen a vertex's rhw holds plain w, which ProjectToScreen
 * then replaces. Clipping belongs between those two, since it tests z and interpolates position
 * and w linearly, before the divide.
 */
#include "engine/render/VertexPipeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Blends each of the four bytes separately, so no carry passes from one to the next. The cast
// truncates: 0 to 255 at t = 0.5 is 127.5 and gives 127.
std::uint32_t LerpBytes(std::uint32_t a, std::uint32_t b, float t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = static_cast<float>((a >> shift) & 0xFF);
        const float to = static_cast<float>((b >> shift) & 0xFF);
        out |= (static_cast<std::uint32_t>(static_cast<std::int32_t>(from + (to - from) * t)) & 0xFF) << shift;
    }
    return out;
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

} // namespace

void TransformVectors4(const Matrix& m, std::size_t count, const Vector4* source, Vector4* destination)
{
    for (std::size_t i = 0; i < count; ++i) {
        // The copy is taken before anything is written, so source and destination may be the same
        // array.
        const Vector4 v = source[i];
        destination[i] = { v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2],
            v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3] };
    }
}

void RotateNormals(const Matrix& m, std::size_t count, const Vector4* source, Vector4* destination, bool normalise)
{
    if (m.RotatesNothing())
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector4 v = source[i];
        Vector4 n { v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2], 0.0f };
        if (normalise) {
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // A vector of length 0 stays 0 rather than being divided into NaNs.
            if (length > 0.0f)
                n = { n.x / length, n.y / length, n.z / length, 0.0f };
        }
        destination[i] = n;
    }
}

void TransformPoints(const Matrix& m, std::size_t count, const Vector4* source, PipelineVertex* destination)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Vector4 p = source[i];
        PipelineVertex& v = destination[i];
        v.x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
        v.y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
        v.z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
        v.rhw = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    }
}

void ClipEdge(PipelineVertex& out, const PipelineVertex& a, const PipelineVertex& b)
{
    // With a.z = -1 and b.z = 3, t is 1 / 4. An end that lies on the plane gives t = 0 or 1 and is
    // copied whole.
    const float t = -a.z / (b.z - a.z);
    if (t <= 0.0f) {
        out = a;
        return;
    }
    if (t >= 1.0f) {
        out = b;
        return;
    }
    out.x = Lerp(a.x, b.x, t);
    out.y = Lerp(a.y, b.y, t);
    // Set rather than interpolated, so that rounding cannot leave the new vertex just behind the
    // plane.
    out.z = 0.0f;
    out.rhw = Lerp(a.rhw, b.rhw, t);
    out.tu = Lerp(a.tu, b.tu, t);
    out.tv = Lerp(a.tv, b.tv, t);
    out.colour = LerpBytes(a.colour, b.colour, t);
    out.specular = LerpBytes(a.specular, b.specular, t);
}

void ClipTrianglesNearPlane(ClipBuffers& buffers)
{
    // outIndices must not overlap indices: one triangle can write six indices, which would run
    // over corners not yet read.
    std::size_t written = 0;
    const std::size_t triangles = buffers.indexCount >= 3 ? buffers.indexCount / 3 : 0;
    PipelineVertex* const v = buffers.vertices;
    constexpr std::size_t kIndexLimit = std::numeric_limits<std::uint16_t>::max() + std::size_t { 1 };
    auto room = [&](std::size_t newVertices, std::size_t newIndices) {
        return buffers.vertexCount + newVertices <= std::min(buffers.vertexCapacity, kIndexLimit)
            && written + newIndices <= buffers.outCapacity;
    };
    auto emit = [&](std::size_t a, std::size_t b, std::size_t c) {
        buffers.outIndices[written++] = static_cast<std::uint16_t>(a);
        buffers.outIndices[written++] = static_cast<std::uint16_t>(b);
        buffers.outIndices[written++] = static_cast<std::uint16_t>(c);
    };
    auto append = [&](std::size_t from, std::size_t to) {
        const std::size_t at = buffers.vertexCount++;
        ClipEdge(v[at], v[from], v[to]);
        return at;
    };
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint16_t* corner = buffers.indices + 3 * t;
        if (corner[0] >= buffers.vertexCount || corner[1] >= buffers.vertexCount || corner[2] >= buffers.vertexCount)
            continue;
        // NaN counts as behind, so that such a corner never reaches the screen.
        const bool behind[3] = { !(v[corner[0]].z >= 0.0f), !(v[corner[1]].z >= 0.0f), !(v[corner[2]].z >= 0.0f) };
        const int count = behind[0] + behind[1] + behind[2];
        if (count == 0) {
            if (room(0, 3))
                emit(corner[0], corner[1], corner[2]);
        } else if (count == 1) {
            // b is the corner behind, n the one after it and l the one before. What is left is the
            // quad n, l, p, q, cut along n-p; with b = 0 that is (1, 2, p) and (1, p, q), in the
            // source's winding.
            const int b = behind[0] ? 0 : behind[1] ? 1 : 2;
            const std::size_t n = corner[(b + 1) % 3];
            const std::size_t l = corner[(b + 2) % 3];
            // Checked before append, which raises vertexCount at once; a dropped triangle thus
            // leaves no stray vertices.
            if (!room(2, 6))
                continue;
            const std::size_t p = append(l, corner[b]);
            const std::size_t q = append(corner[b], n);
            emit(n, l, p);
            emit(n, p, q);
        } else if (count == 2) {
            // Only f is in front: its two edges are cut and the tip f, p, q remains. With all
            // three corners behind, nothing is emitted.
            const int f = !behind[0] ? 0 : !behind[1] ? 1 : 2;
            if (!room(2, 3))
                continue;
            const std::size_t p = append(corner[f], corner[(f + 1) % 3]);
            const std::size_t q = append(corner[(f + 2) % 3], corner[f]);
            emit(corner[f], p, q);
        }
    }
    buffers.indexCount = written;
}

void ProjectToScreen(std::size_t count, PipelineVertex* vertices, std::uint32_t width, std::uint32_t height)
{
    const float hw = static_cast<float>(width) * 0.5f;
    const float hh = static_cast<float>(height) * 0.5f;
    for (std::size_t i = 0; i < count; ++i) {
        PipelineVertex& v = vertices[i];
        if (v.rhw == 0.0f) {
            v.x = 0.0f;
            v.y = 0.0f;
            v.z = 0.0f;
            v.rhw = 1.0f;
            continue;
        }
        const float z = v.z / v.rhw;
        // With width 640, height 480, x = y = 2 and w = 4, x becomes 1.5 x 320 = 480 and y becomes
        // 240 - 0.5 x 320 = 80.
        v.x = (v.x / v.rhw + 1.0f) * hw;
        v.y = hh - (v.y / v.rhw) * hw;
        v.z = z;
        // The lines above still need w in rhw, so this is written last. z/w = 0.25 gives 0.8.
        v.rhw = z == -1.0f ? 1.0f : 1.0f / (z + 1.0f);
    }
}

} // namespace engine
