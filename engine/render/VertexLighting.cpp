/*
 * Lights a run of output vertices from the device's ambient state, the material and the viewport's
 * lights. LightVertices refreshes the shared TheLightTable when the context asks for lighting,
 * prepares the formula once for the whole draw, then evaluates it for each normal.
 */
#include "engine/render/VertexLighting.h"

#include "engine/core/GlobalState.h"
#include "engine/render/Material.h"
#include "engine/render/SceneNode.h"
#include "engine/render/ScreenDevice3D.h"

namespace engine {

LightTable TheLightTable;

namespace {
[[maybe_unused]] const bool kVertexLightingRegistered = globals::RegisterValue("TheLightTable", TheLightTable);
} // namespace

namespace {

void ReadViewportLights()
{
    // Reset before the viewport test, so a missing viewport gives no lights rather than those of
    // the previous draw.
    TheLightTable.count = 0;
    const platform::Viewport3D* viewport = TheViewport();
    if (!viewport)
        return;
    // The table stops at its size, whatever the viewport holds.
    for (platform::LightHandle light = viewport->NextLight(0);
         light != 0 && TheLightTable.count < TheLightTable.lights.size(); light = viewport->NextLight(light)) {
        // The count moves on only after a successful read, so the next light overwrites the entry
        // of one that failed and the table has no gaps.
        if (TheRenderer().GetLight(light, TheLightTable.lights[TheLightTable.count]) == platform::result3d::kOk)
            ++TheLightTable.count;
    }
}

} // namespace

void LightVertices(const DrawContext& context, const Material& material, std::size_t count, const Vector4*,
    const Vector4* normals, PipelineVertex* out)
{
    std::uint32_t ambient = 0;
    if (const platform::Device3D* device = TheDevice())
        device->GetLightState(platform::LightState::Ambient, ambient);
    // Stays 0 without the lighting flag, so entries left in the table by an earlier draw are not
    // used.
    std::size_t lights = 0;
    if (context.lightFlag) {
        ReadViewportLights();
        lights = TheLightTable.count;
    }
    platform::Lighting lighting;
    lighting.Prepare(ambient, material.record, { TheLightTable.lights.data(), lights });
    for (std::size_t i = 0; i < count; ++i) {
        // Without normals a zero vector is used; its cosine towards a light comes out as 0,
        // leaving the emissive and ambient parts.
        const Vector4 n = normals ? normals[i] : Vector4 {};
        out[i].colour = lighting.Colour({ n.x, n.y, n.z });
        out[i].specular = 0;
    }
}

} // namespace engine
