/*
 * Pairs a light record with a device light that lives as long as the object. Changes to the record
 * stay local until Use, which sends them to the device light just before adding it to a viewport.
 */
#include "engine/render/Light.h"

#include "platform/d3d/Renderer3D.h"
#include "platform/d3d/Viewport3D.h"

#include <cfloat>
#include <cmath>

namespace engine {

Light::Light(platform::Renderer3D& renderer)
    : renderer_(renderer)
{
    if (renderer_.CreateLight(handle_) != platform::result3d::kOk)
        handle_ = 0;
    // About 1.8e19, the largest range whose square still fits in a float.
    record.range = std::sqrt(FLT_MAX);
    record.falloff = 1.0f;
    record.attenuation0 = 1.0f;
    record.attenuation1 = 0.0f;
    record.attenuation2 = 0.0f;
    record.flags = kActiveNoSpecular;
    changed = true;
}

Light::~Light()
{
    if (handle_ != 0)
        renderer_.ReleaseLight(handle_);
}

std::uint32_t Light::Use(platform::Viewport3D& viewport)
{
    if (changed) {
        changed = false;
        renderer_.SetLight(handle_, record);
    }
    return viewport.AddLight(handle_);
}

DirectionalLight::DirectionalLight(
    platform::Renderer3D& renderer, const std::array<float, 3>& colour, const std::array<float, 3>& direction)
    : Light(renderer)
{
    record.type = platform::LightType::Directional;
    record.colour = { colour[0], colour[1], colour[2], 0.0f };
    const float square = direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
    // Dividing by 1 keeps a zero direction at zero instead of producing NaN; (0, 3, 4) has length
    // 5 and becomes (0, 0.6, 0.8).
    const float length = square > 0.0f ? std::sqrt(square) : 1.0f;
    record.direction = { direction[0] / length, direction[1] / length, direction[2] / length };
    changed = true;
}

} // namespace engine
