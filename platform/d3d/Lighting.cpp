/*
 * Turns vertex normals into lit colours. Prepare folds the material into a base colour and
 * per-light products once, and Colour then only adds dot products for each vertex, so Prepare must
 * run again before any change of ambient colour, material or lights shows.
 */
#include "platform/d3d/Lighting.h"

#include <algorithm>

namespace platform {

namespace {

// Written so that NaN ends at 0 rather than in an undefined conversion.
std::uint32_t LitChannel(float c)
{
    const float clamped = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
    return static_cast<std::uint32_t>(clamped * 255.0f);
}

} // namespace

void Lighting::Prepare(std::uint32_t ambient, const MaterialRecord& material, std::span<const LightRecord> lights)
{
    baseR_ = material.emissive.r + static_cast<float>((ambient >> 16) & 0xFF) / 255.0f * material.ambient.r;
    baseG_ = material.emissive.g + static_cast<float>((ambient >> 8) & 0xFF) / 255.0f * material.ambient.g;
    baseB_ = material.emissive.b + static_cast<float>(ambient & 0xFF) / 255.0f * material.ambient.b;
    alpha_ = LitChannel(material.diffuse.a) << 24;
    count_ = 0;
    // The limit cuts the list before the type test, so a light of another type among the first
    // kMaxLights still uses up a place.
    for (const LightRecord& light : lights.first(std::min(lights.size(), kMaxLights))) {
        if (light.type != LightType::Directional)
            continue;
        lights_[count_++]
            = { { -light.direction.x, -light.direction.y, -light.direction.z }, light.colour.r * material.diffuse.r,
                  light.colour.g * material.diffuse.g, light.colour.b * material.diffuse.b };
    }
}

std::uint32_t Lighting::Colour(const Vector3f& normal) const
{
    float r = baseR_;
    float g = baseG_;
    float b = baseB_;
    for (std::size_t i = 0; i < count_; ++i) {
        const Directional& light = lights_[i];
        const float d
            = normal.x * light.towardLight.x + normal.y * light.towardLight.y + normal.z * light.towardLight.z;
        if (d > 0) {
            r += light.r * d;
            g += light.g * d;
            b += light.b * d;
        }
    }
    // Channels are clamped only after the whole sum; LitChannel truncates, so 0.5 becomes 127.
    return alpha_ | LitChannel(r) << 16 | LitChannel(g) << 8 | LitChannel(b);
}

} // namespace platform
