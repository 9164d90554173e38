#pragma once

#include "platform/d3d/Types3D.h"
#include "platform/draw/Palette.h"
#include "platform/draw/Surface.h"
#include "platform/draw/SurfaceRect.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// The memory of an 8-bit target while the device draws into it.
struct PaletteTarget {
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A texture's memory as the device reads it while drawing: valid for the duration of the call.
struct TextureView {
    const std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelFormat format;
    const Palette* palette = nullptr; // 8-bit textures only; may be null
    std::optional<ColorKey> colourKey;
};

// The render states a polygon is drawn with.
struct PolygonState {
    std::uint32_t shadeMode = shade::kGouraud;
    bool zEnable = true;
    bool zWrite = true;
    bool colourKeyEnable = false;
};

// Draws on the device's behalf into an 8-bit palettised target, so that a program can put its own
// 8-bit rasteriser (with its own depth buffer) behind the device. The device transforms, lights,
// clips against the near and far planes, projects and culls; each polygon it hands over is convex,
// in outline order, and lies inside `clip` (left <= x <= right, top <= y <= bottom), so a filler
// that covers [left, right) x [top, bottom) never writes outside the target.
class PaletteRasteriser {
public:
    static constexpr std::size_t kMaxPolygonVertices = 9;

    virtual ~PaletteRasteriser() = default;
    // `polygon` may be changed in place (it is the device's scratch copy); `texture` is null when
    // the polygon is not textured.
    virtual void DrawPolygon(const PaletteTarget& target, const SurfaceRect& clip, std::span<TLVertex> polygon,
        const TextureView* texture, const PolygonState& state)
        = 0;
    // The viewport was cleared with clear::kZBuffer over `area`.
    virtual void ClearDepth(const SurfaceRect& area) = 0;
};

} // namespace platform
