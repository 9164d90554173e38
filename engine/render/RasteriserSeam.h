#pragma once

#include "platform/d3d/PaletteRasteriser.h"

namespace engine {

// Puts the engine's 8-bit rasteriser and its depth buffer behind the device in the rasteriser
// render mode: textured polygons go to FillPolygonTexturedZ, the others to FillPolygonFlatZ (or
// FillPolygonFlat when the depth test is off); depth clears clear the software depth buffer.
class RasteriserSeam final : public platform::PaletteRasteriser {
public:
    void DrawPolygon(const platform::PaletteTarget& target, const platform::SurfaceRect& clip,
        std::span<platform::TLVertex> polygon, const platform::TextureView* texture,
        const platform::PolygonState& state) override;
    void ClearDepth(const platform::SurfaceRect& area) override;
};

} // namespace engine
