/*
 * Sends each polygon to one of three 8-bit fills and clears rectangles of the software depth
 * buffer. A palettised texture selects the textured fill whatever zEnable says; without one,
 * zEnable chooses between the two flat fills. The clip rectangle passed in is not used.
 */
#include "engine/render/RasteriserSeam.h"

#include "engine/render/PolygonClip.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareRasteriser.h"

#include <algorithm>

namespace engine {

void RasteriserSeam::DrawPolygon(const platform::PaletteTarget& target, const platform::SurfaceRect&,
    std::span<platform::TLVertex> polygon, const platform::TextureView* texture, const platform::PolygonState& state)
{
    if (polygon.size() > kMaxClipOutput)
        return;
    // The polygon is the device's scratch copy: the textured fill scales its coordinates in place.
    if (texture && texture->format.Palettised()) {
        FillPolygonTexturedZ(
            target, polygon.data(), polygon.size(), { texture->bits, texture->pitch, texture->width, texture->height });
    } else if (state.zEnable) {
        FillPolygonFlatZ(target, polygon.data(), polygon.size());
    } else {
        FillPolygonFlat(target, polygon.data(), polygon.size());
    }
}

void RasteriserSeam::ClearDepth(const platform::SurfaceRect& area)
{
    const Screen& screen = TheScreen();
    const auto width = static_cast<std::int32_t>(screen.width);
    // Rows stop where the depth buffer ends at this width, and the max with 1 avoids a division by
    // zero while the screen has no width.
    const auto height = static_cast<std::int32_t>(
        std::min<std::size_t>(screen.height, kDepthBufferScreen / std::max<std::size_t>(screen.width, 1)));
    // Each far edge is clamped against the near one, so an area off the screen or with reversed
    // edges becomes empty: at width 640, left 700 and right 720 both become 640.
    const std::int32_t left = std::clamp(area.left, 0, width);
    const std::int32_t right = std::clamp(area.right, left, width);
    const std::int32_t top = std::clamp(area.top, 0, height);
    const std::int32_t bottom = std::clamp(area.bottom, top, height);
    for (std::int32_t y = top; y < bottom; ++y)
        std::fill(DepthBuffer.begin() + y * width + left, DepthBuffer.begin() + y * width + right, kDepthEmpty);
}

} // namespace engine
