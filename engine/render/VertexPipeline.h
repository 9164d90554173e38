#pragma once

#include "engine/render/Matrix.h"
#include "engine/render/PipelineVertex.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// The engine's own vertex transform, near-plane clipping and projection, run over whole arrays.

// destination = (x, y, z, w) x matrix for each record.
void TransformVectors4(const Matrix& matrix, std::size_t count, const Vector4* source, Vector4* destination);
// destination = (x, y, z) x the matrix's upper 3 x 3 block, w 0, divided by its length when
// `normalise` and the length is above 0. A matrix that rotates nothing writes nothing at all: the
// caller keeps the source.
void RotateNormals(
    const Matrix& matrix, std::size_t count, const Vector4* source, Vector4* destination, bool normalise);
// The destination vertices' x, y, z, w = (x, y, z, 1) x matrix; their other fields stay.
void TransformPoints(const Matrix& matrix, std::size_t count, const Vector4* source, PipelineVertex* destination);

// The vertex where the edge from a to b crosses z = 0 (a copy of a or b when the crossing lies
// outside the edge). Colour and specular bytes are interpolated and truncated.
void ClipEdge(PipelineVertex& out, const PipelineVertex& a, const PipelineVertex& b);

// A vertex array with room to grow and a triangle list, for ClipTrianglesNearPlane.
struct ClipBuffers {
    PipelineVertex* vertices = nullptr;
    std::size_t vertexCount = 0;
    std::size_t vertexCapacity = 0;
    const std::uint16_t* indices = nullptr;
    std::size_t indexCount = 0;
    std::uint16_t* outIndices = nullptr;
    std::size_t outCapacity = 0;
};

// Clips the triangle list against z >= 0 (z = 0 is in front) into outIndices, appending the new
// vertices at the vertex count; the triangles keep their winding. A trailing part of a triangle is
// ignored. Updates vertexCount and indexCount. A triangle whose new vertices or indices would not
// fit the buffers (or the 16-bit index range), or that names a vertex past the count, is dropped.
void ClipTrianglesNearPlane(ClipBuffers& buffers);

// Perspective divide and screen mapping for a width x height screen: x = (x/w + 1) x width/2,
// y = height/2 - (y/w) x width/2 (the vertical scale is the half width too), z = z/w,
// w = 1 / (z/w + 1) (1 when z/w = -1); a vertex with w = 0 becomes (0, 0, 0) with w 1.
void ProjectToScreen(std::size_t count, PipelineVertex* vertices, std::uint32_t width, std::uint32_t height);

} // namespace engine
