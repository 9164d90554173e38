#pragma once

#include "platform/d3d/Device3D.h"
#include "platform/d3d/Lighting.h"
#include "platform/d3d/PolygonClipper.h"
#include "platform/d3d/TriangleRasteriser.h"
#include "platform/d3d/Types3D.h"
#include "platform/draw/SurfaceRect.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class Viewport3D;

// What a device does with its draw calls and clears: transforming and lighting, clipping,
// projecting, culling and handing triangles to the rasteriser. Its scratch buffers only grow, so a
// frame that draws no more than the one before allocates nothing.
class DrawPipeline {
public:
    explicit DrawPipeline(Device3D& device)
        : device_(device)
    {
    }

    // Indices are in range (the device checked them); empty indices draw the vertices in order.
    void DrawTransformed(std::span<const TLVertex> vertices, std::span<const std::uint16_t> indices);
    void DrawUntransformed(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices);
    void Clear(const Viewport3D& viewport, std::span<const SurfaceRect> rects, std::uint32_t flags);

private:
    struct ViewportMapping {
        float offsetX, scaleX, offsetY, scaleY, minZ, rangeZ;
    };

    // False when there is nothing to draw into.
    bool Prepare();
    static const std::vector<std::uint32_t>& SpreadTexels(Device3D::TextureSlot& slot);
    template <typename Fetch>
    void DrawTriangles(std::size_t vertexCount, std::span<const std::uint16_t> indices, Fetch fetch);
    void DrawPolygon(ClippedPolygon& polygon, std::size_t count);
    void HandToPaletteRasteriser(ClippedPolygon& polygon, std::size_t count, int orientation);

    Device3D& device_;
    RasterSetup setup_;
    RasterTexture texture_;
    ViewportMapping mapping_ {};
    SurfaceRect clip_;
    std::uint32_t cullMode_ = 0;
    bool perspectiveTexture_ = false;
    Lighting lighting_;
    std::vector<LightRecord> lights_;
    std::vector<PolyVertex> vertices_;
    // The corners of the triangle being drawn, and of what clipping makes of it.
    ClippedPolygon polygon_;
    std::vector<TLVertex> handOver_;
};

} // namespace platform
