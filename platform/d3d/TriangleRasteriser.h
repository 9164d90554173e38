#pragma once

#include "platform/d3d/PolygonClipper.h"

#include <array>
#include <cstdint>

namespace platform {

// A texture as the rasteriser reads it during one draw call.
struct RasterTexture {
    // Spread565: 32-bit texels already spread as (p | p << 16) & 0x07E0F81F of their RGB565 value,
    // so that linear filtering weighs them without unpacking (the colour key is matched against
    // the RGB565 value); drawn with linear filtering only.
    enum class Format { Palette8, Rgb555, Rgb565, Spread565 };

    const std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Format format = Format::Rgb565;
    std::array<std::uint16_t, 256> palette565 {}; // 8-bit textures drawn into 16-bit targets
    // Raw texel values v with (v - keyLow) <= keySpan (unsigned) are not drawn; the default never
    // matches.
    std::uint32_t keyLow = 0x10000;
    std::uint32_t keySpan = 0;
    // Spread565 only: one texel beyond each side of the texture (its corners included) is readable
    // at bits and pitch and holds the nearest edge texel, as clamped addressing would read it; so
    // a clamped texture's filter reads samples up to one texel over its edges without addressing.
    bool clampedBorder = false;
};

// Where and how one draw call's triangles are drawn.
struct RasterSetup {
    enum class Target { Rgb565, Rgb555, Palette8 };

    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    Target target = Target::Rgb565;
    std::uint16_t* depth = nullptr; // rows of depthPitch entries
    std::int32_t depthPitch = 0;
    // Pixels outside [clipLeft, clipRight) x [clipTop, clipBottom) are never written; the rectangle
    // lies inside the target.
    std::int32_t clipLeft = 0;
    std::int32_t clipTop = 0;
    std::int32_t clipRight = 0;
    std::int32_t clipBottom = 0;
    bool zTest = true;
    bool zWrite = true;
    bool flat = false;
    bool specular = false;
    bool perspective = false;
    bool linear = false;
    bool clamp = true;
    const RasterTexture* texture = nullptr; // null: untextured
    std::uint8_t flatIndex = 0; // 8-bit targets: the index of untextured polygons
    // 16-bit targets: each pixel becomes drawn * source weight + target * target weight, per
    // channel and saturated, where a weight is offset + slope * alpha in 32nds (alpha 0 to 32).
    bool blend = false;
    std::int32_t sourceOffset = 32;
    std::int32_t sourceSlope = 0;
    std::int32_t targetOffset = 0;
    std::int32_t targetSlope = 0;
};

// Screen-space corners: x, y in pixels (centres at whole numbers), z depth 0..1, w the reciprocal
// of w; colours and alpha 0..255 in attr; u, v the texture coordinates (not multiplied by w). Draws the
// triangle when its corners run with the sign `orientation` (+1: clockwise on screen with y down,
// -1: the other way) after snapping to 1/16 pixel; others (slivers of a fan) and degenerate ones
// draw nothing. Corners must lie within kGuardBand of the origin.
void RasteriseTriangle(
    const RasterSetup& setup, const PolyVertex& a, const PolyVertex& b, const PolyVertex& c, int orientation);

// Corners farther out than this are clipped to the viewport before rasterising.
inline constexpr float kGuardBand = 16384.0f;

} // namespace platform
