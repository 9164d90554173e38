#include "platform/d3d/DrawPipeline.h"

#include "platform/d3d/Device3D.h"

namespace platform {

void DrawPipeline::DrawTransformed(std::span<const TLVertex>, std::span<const std::uint16_t>) { }

void DrawPipeline::DrawUntransformed(std::span<const Vertex>, std::span<const std::uint16_t>) { }

void DrawPipeline::Clear(const Viewport3D&, std::span<const Rect>, std::uint32_t)
{
    (void)device_;
}

} // namespace platform
