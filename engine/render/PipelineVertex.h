#pragma once

#include "platform/d3d/Types3D.h"

namespace engine {

// The engine's pipeline works on the device's transformed-and-lit vertex, so that what it
// projects reaches the device and the rasteriser as it is: x, y, z and, in rhw, the clip-space w
// until ProjectToScreen turns them into screen x and y, depth (0 near to 1 far) and reciprocal w.
// The pipeline sets every field that it draws with, so the type's defaults never reach a picture.
using PipelineVertex = platform::TLVertex;

// A position or a normal as the meshes keep them: x, y, z, w.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};
static_assert(sizeof(Vector4) == 16);

} // namespace engine
