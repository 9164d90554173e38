#pragma once

#include "engine/render/PipelineVertex.h"
#include "platform/d3d/PaletteRasteriser.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The rasteriser draws into the 8-bit targets of the 3D device's palette rasteriser (palette
// indices, rows `pitch` bytes apart), whether the device hands one over or the engine locks the
// back buffer itself.
using RasterTarget = platform::PaletteTarget;

// An 8-bit texture as its lock left it: palette indices, rows `pitch` bytes apart. Index 0 is a
// transparent texel.
struct TextureImage {
    const std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The depth buffer covers the largest screen, 640 x 480; the clear writes blocks of 16 entries, so
// the buffer holds 16 more and a clear that ends inside a block stays inside it.
inline constexpr std::size_t kDepthBufferScreen = 640 * 480;
inline constexpr std::size_t kDepthBufferBlock = 16;
inline constexpr std::int32_t kDepthEmpty = 0x7FFFFFFF;
// Textures taller than this many rows are never drawn (the row table holds this many).
inline constexpr std::uint32_t kTextureRowTableSize = 522;

// One signed depth a pixel, rows of screen width: z x 2^31, smaller is nearer.
using DepthBufferArray = std::array<std::int32_t, kDepthBufferScreen + kDepthBufferBlock>;
extern DepthBufferArray DepthBuffer;

// Sets width x height entries to kDepthEmpty, in blocks of 16 (a screen larger than the buffer
// clears the whole buffer).
void ClearSoftwareBuffer(const RasterTarget& surface);

// Scan-line fillers of convex polygons given in order around their outline (at most kMaxClipOutput
// vertices), with coordinates rounded up. A polygon with a coordinate that is not a finite number
// of reasonable size, or a target larger than the depth buffer, draws nothing; rows and spans are
// kept inside the target.
//
// Flat colour: the first vertex's diffuse colour through NearestColourTable, drawn where the
// polygon is nearer than the depth buffer, which takes its depth.
void FillPolygonFlatZ(const RasterTarget& surface, const PipelineVertex* vertices, std::size_t count);
// Flat colour without depth test or depth write.
void FillPolygonFlat(const RasterTarget& surface, const PipelineVertex* vertices, std::size_t count);
// Texture-mapped with depth test; texel 0 writes neither pixel nor depth. The vertices' u, v and z
// are rescaled in place (u and v to 16.16 texel coordinates, z to z x 2^31). A texture without
// pixels, of zero size or taller than kTextureRowTableSize draws nothing.
void FillPolygonTexturedZ(
    const RasterTarget& surface, PipelineVertex* vertices, std::size_t count, const TextureImage& texture);

} // namespace engine
