#pragma once

// Scenes described once and drawn both by the software 3D device and by Mesa's fixed-function
// renderer, so that the two pictures can be compared pixel by pixel.

#include "platform/d3d/Types3D.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::reference {

struct SceneDraw {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices; // three per triangle
    Matrix4 world;
    MaterialRecord material;
    bool textured = false;
    // Mixed into what lies behind by the material's diffuse alpha (source alpha, inverse source
    // alpha), without writing depth.
    bool translucent = false;
};

struct ReferenceScene {
    std::string name;
    std::uint32_t width = 160;
    std::uint32_t height = 120;
    Matrix4 view;
    Matrix4 projection;
    std::uint32_t ambient = 0x404040;
    std::vector<LightRecord> lights;
    std::shared_ptr<MemorySurface> texture; // RGB565
    std::uint32_t shadeMode = shade::kGouraud;
    std::uint32_t cullMode = cull::kNone;
    bool perspective = true;
    std::uint32_t filter = filter::kNearest;
    std::vector<SceneDraw> draws;
};

// 24-bit pictures, rows top-down, 3 bytes red, green, blue per pixel.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

// The viewport the program's screen uses: clip space -1..1 across, height / width up and down.
ViewportRecord ScreenViewport(std::uint32_t width, std::uint32_t height);
// Perspective with the frustum's near extents, depth from near to far (the program's camera).
Matrix4 Frustum(float left, float right, float bottom, float top, float nearZ, float farZ);
// A view from `eye` towards `target`, looking down -z in view space.
Matrix4 LookAt(Vector3f eye, Vector3f target, Vector3f up);
Matrix4 RotationY(float radians);
Matrix4 RotationX(float radians);
Matrix4 Translation(float x, float y, float z);

// A 64 x 64 RGB565 texture of coloured squares with a gradient.
std::shared_ptr<MemorySurface> TestTexture();

// The scenes: a textured lit quad, a pair of quads crossing at a shallow angle, a triangle cut by
// the near plane, a Gouraud strip, a flat-shaded cube and translucent quads over a textured one.
std::vector<ReferenceScene> TestScenes();

// The scene drawn by the software device (RGB565, expanded to 8 bits a channel).
Picture DrawWithDevice(const ReferenceScene& scene);
// Maps Mesa's clip space onto the device's, for a Mesa viewport over the whole target: depth
// clipped to 0..w instead of -w..w, the device viewport's clip rectangle, and pixel centres at
// whole coordinates (Mesa's lie half-way).
Matrix4 ToMesaClipSpace(const ViewportRecord& viewport, std::uint32_t width, std::uint32_t height);

// The scene drawn by Mesa (RGBA8 reduced to RGB565 and expanded the same way); empty when no
// off-screen context can be made.
Picture DrawWithMesa(const ReferenceScene& scene);
// In the current Mesa context, the directional ones of `lights` (the first eight) as lights 0 to
// 7, placed under the current modelview, without ambient or specular parts.
void UseDirectionalLights(const std::vector<LightRecord>& lights);

struct Comparison {
    double psnr = 0; // over all channels; infinite for equal pictures
    double shareDiffering = 0; // pixels with a channel more than `levels` apart
};
Comparison Compare(const Picture& a, const Picture& b, int levels);

// Writes a binary PPM, for looking at a failing comparison.
bool WritePpm(const Picture& picture, const std::string& path);

} // namespace platform::reference
