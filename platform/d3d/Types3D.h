#pragma once

// Plain types of the software 3D device: matrices, vertices, material, light and viewport
// records, the states a caller sets, handles and result codes.

#include <array>
#include <cstdint>

namespace platform {

// Results of 3D calls. Operations that can fail answer one of these (0 on success).
namespace result3d {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kInvalidParams = 0x80070057;
inline constexpr std::uint32_t kOutOfMemory = 0x8007000E;
inline constexpr std::uint32_t kInvalidHandle = 0x887602C0; // unknown, released or stale handle
inline constexpr std::uint32_t kInvalidDevice = 0x887602C1; // no device of that identifier
inline constexpr std::uint32_t kInvalidTarget
    = 0x887602C2; // render target of a depth or size the device cannot draw into
inline constexpr std::uint32_t kTextureBadSize = 0x887602C3; // zero-sized or larger than kMaxTextureSide
inline constexpr std::uint32_t kTextureBadFormat = 0x887602C4; // neither 8-bit palettised nor 16-bit RGB
inline constexpr std::uint32_t kSceneInScene = 0x887602C5; // BeginScene twice
inline constexpr std::uint32_t kSceneNotInScene = 0x887602C6; // EndScene without BeginScene
inline constexpr std::uint32_t kLightListFull = 0x887602C7; // a viewport holds kMaxViewportLights
inline constexpr std::uint32_t kLightNotInViewport = 0x887602C8;
inline constexpr std::uint32_t kViewportNotAttached = 0x887602C9; // Clear of a viewport that no device holds
inline constexpr std::uint32_t kBadIndex = 0x887602CA; // an index at or past the vertex count
inline constexpr std::uint32_t kUnsupportedPrimitive = 0x887602CB;
} // namespace result3d

// A 4 x 4 matrix of row vectors: a point p becomes p * M, the translation lies in row 3, and in a
// product A * B the transform A applies first.
struct Matrix4 {
    std::array<std::array<float, 4>, 4> m { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } } };

    static constexpr Matrix4 Identity() { return {}; }
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

// a * b: a applies first.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);

// A colour of four float channels, 0.0 to 1.0 for what the device draws.
struct ColourValue {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    friend bool operator==(const ColourValue&, const ColourValue&) = default;
};

struct Vector3f {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vector3f&, const Vector3f&) = default;
};

// A transformed-and-lit vertex (32 bytes): screen position, depth 0 (near) to 1 (far), reciprocal
// of w, diffuse colour 0xAARRGGBB, specular colour (top byte: fog factor), texture coordinates.
struct TLVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint32_t specular = 0;
    float tu = 0;
    float tv = 0;
};
static_assert(sizeof(TLVertex) == 32);

// An untransformed vertex (32 bytes): model position, normal and texture coordinates. The device
// transforms it by world, view and projection and lights it with the current material.
struct Vertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float nx = 0;
    float ny = 0;
    float nz = 0;
    float tu = 0;
    float tv = 0;
};
static_assert(sizeof(Vertex) == 32);

// Handles of textures (per device), materials and lights (per Renderer3D). 0 is never a handle:
// it means "none". A released handle stays invalid even when its slot is used again.
using TextureHandle = std::uint32_t;
using MaterialHandle = std::uint32_t;
using LightHandle = std::uint32_t;

// The colours of a surface material. The texture handle is kept for callers that store it in the
// record; drawing uses the TextureHandle render state.
struct MaterialRecord {
    ColourValue diffuse;
    ColourValue ambient;
    ColourValue specular;
    ColourValue emissive;
    float power = 0;
    TextureHandle texture = 0;
    std::uint32_t rampSize = 0;
    friend bool operator==(const MaterialRecord&, const MaterialRecord&) = default;
};

enum class LightType : std::uint32_t { None = 0, Point = 1, Spot = 2, Directional = 3, ParallelPoint = 4 };

struct LightRecord {
    static constexpr std::uint32_t kActive = 0x1;
    static constexpr std::uint32_t kNoSpecular = 0x2;

    LightType type = LightType::None;
    ColourValue colour;
    Vector3f position;
    Vector3f direction; // the way the light travels
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0;
    float attenuation1 = 0;
    float attenuation2 = 0;
    float theta = 0;
    float phi = 0;
    std::uint32_t flags = 0;
    friend bool operator==(const LightRecord&, const LightRecord&) = default;
};

// Where a viewport lies on the target and which part of the projected space it shows: a point
// (x, y, z, w) after projection lands at
//   screen x = x0 + (x / w - clipX) * width / clipWidth
//   screen y = y0 + (clipY - y / w) * height / clipHeight
//   depth    = minZ + z / w * (maxZ - minZ)
// and only 0 <= z <= w is drawn (nearer is clipped away, as is farther than w).
struct ViewportRecord {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float clipX = -1;
    float clipY = 1;
    float clipWidth = 2;
    float clipHeight = 2;
    float minZ = 0;
    float maxZ = 1;
    friend bool operator==(const ViewportRecord&, const ViewportRecord&) = default;
};

enum class TransformState : std::uint32_t { World = 0, View = 1, Projection = 2 };
inline constexpr std::uint32_t kTransformStateCount = 3;

// Render states. The device draws with those marked "drawn"; every other one is stored and read
// back unchanged.
enum class RenderState : std::uint32_t {
    TextureHandle = 0, // drawn: TextureHandle, 0 for none
    ShadeMode, // drawn: ShadeMode
    ZEnable, // drawn: 0 or 1
    ZWriteEnable, // drawn: 0 or 1
    SpecularEnable, // drawn: adds the vertices' specular colour
    ColourKeyEnable, // drawn: texels inside the texture surface's colour key are not drawn
    CullMode, // drawn: CullMode
    TexturePerspective, // drawn: perspective-correct texture coordinates
    TextureMag, // drawn: TextureFilter when the texture is enlarged
    TextureMin, // drawn: TextureFilter when it is reduced
    TextureAddress, // drawn: TextureAddress (Wrap or Clamp; Mirror is drawn as Wrap)
    DitherEnable,
    AlphaBlendEnable, // drawn: 16-bit targets mix each drawn pixel into the target by the blend
                      // factors (8-bit targets draw as without)
    AlphaTestEnable,
    Antialias,
    EdgeAntialias,
    WrapU,
    WrapV,
    FogEnable,
    SourceBlend, // drawn: Blend factor of the drawn colour
    DestinationBlend, // drawn: Blend factor of the target's colour
    Count
};
inline constexpr std::uint32_t kRenderStateCount = static_cast<std::uint32_t>(RenderState::Count);

enum class LightState : std::uint32_t {
    Material = 0, // MaterialHandle that lights untransformed vertices; 0 for none (black)
    Ambient, // 0x??RRGGBB, added through the material's ambient colour
    ColourModel, // DeviceDescription::kColourMono or kColourRgb; stored
    Count
};
inline constexpr std::uint32_t kLightStateCount = static_cast<std::uint32_t>(LightState::Count);

namespace shade {
inline constexpr std::uint32_t kFlat = 1; // the first vertex's colours for the whole triangle
inline constexpr std::uint32_t kGouraud = 2;
} // namespace shade

namespace cull {
inline constexpr std::uint32_t kNone = 1;
inline constexpr std::uint32_t kClockwise = 2; // drops triangles whose corners run clockwise on screen (y down)
inline constexpr std::uint32_t kCounterClockwise = 3;
} // namespace cull

// Blend factors: with AlphaBlendEnable a pixel becomes
//   drawn colour * SourceBlend + target colour * DestinationBlend
// per channel, saturated; alpha is the drawn colour's (the vertices' diffuse alpha).
namespace blend {
inline constexpr std::uint32_t kZero = 1;
inline constexpr std::uint32_t kOne = 2;
inline constexpr std::uint32_t kSourceAlpha = 5;
inline constexpr std::uint32_t kInverseSourceAlpha = 6;
} // namespace blend

namespace filter {
inline constexpr std::uint32_t kNearest = 1;
inline constexpr std::uint32_t kLinear = 2;
} // namespace filter

namespace address {
inline constexpr std::uint32_t kWrap = 1;
inline constexpr std::uint32_t kMirror = 2;
inline constexpr std::uint32_t kClamp = 3;
} // namespace address

// Flags of Viewport3D::Clear.
namespace clear {
inline constexpr std::uint32_t kTarget = 0x1; // the target, in the viewport's background colour
inline constexpr std::uint32_t kZBuffer = 0x2; // the depth buffer, to the farthest depth
} // namespace clear

enum class PrimitiveType : std::uint32_t { TriangleList = 4 };

} // namespace platform
