#pragma once

#include "engine/render/PipelineVertex.h"
#include "platform/d3d/Lighting.h"

#include <array>
#include <cstddef>

namespace engine {

class DrawContext;
class Material;

// The viewport's lights as the last lit draw read them, in the viewport's order; 16 at most.
struct LightTable {
    std::array<platform::LightRecord, platform::Lighting::kMaxLights> lights {};
    std::size_t count = 0;
};
extern LightTable TheLightTable;

// Writes the colour and specular of `count` output vertices with the program's one lighting
// formula: emissive + ambient light state / 255 x material ambient, plus, when the context asks for
// lighting, every directional light of the viewport (read in order into TheLightTable) times the
// material's diffuse colour and the normal's cosine towards it; clamped, alpha 0xFF, specular 0.
// The positions are not read.
void LightVertices(const DrawContext& context, const Material& material, std::size_t count, const Vector4* positions,
    const Vector4* normals, PipelineVertex* out);

} // namespace engine
