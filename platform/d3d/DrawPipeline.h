#pragma once

#include "platform/d3d/Types3D.h"
#include "platform/draw/Rect.h"

#include <cstdint>
#include <span>

namespace platform {

class Device3D;
class Viewport3D;

// What a device does with its draw calls and clears: vertex processing, clipping and rasterising.
class DrawPipeline {
public:
    explicit DrawPipeline(Device3D& device)
        : device_(device)
    {
    }

    // Indices are in range (the device checked them); empty indices draw the vertices in order.
    void DrawTransformed(std::span<const TLVertex> vertices, std::span<const std::uint16_t> indices);
    void DrawUntransformed(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices);
    void Clear(const Viewport3D& viewport, std::span<const Rect> rects, std::uint32_t flags);

private:
    Device3D& device_;
};

} // namespace platform
