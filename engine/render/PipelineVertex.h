#pragma once

#include <cstdint>

namespace engine {

// A transformed-and-lit vertex: a clip-space position until it is projected, then screen x and y,
// depth (0 near to 1 far) and reciprocal w; the diffuse colour 0xAARRGGBB; the specular colour
// whose top byte is the fog factor; the texture coordinates.
struct PipelineVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    std::uint32_t colour = 0;
    std::uint32_t specular = 0;
    float tu = 0.0f;
    float tv = 0.0f;
};
static_assert(sizeof(PipelineVertex) == 32);

// A position or a normal as the meshes keep them: x, y, z, w.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};
static_assert(sizeof(Vector4) == 16);

} // namespace engine
