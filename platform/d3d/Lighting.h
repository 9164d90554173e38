#pragma once

#include "platform/d3d/Types3D.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform {

// The one lighting formula of the program, used by the device for untransformed vertices and by
// the engine's own vertex pipeline, so that both light a mesh alike:
//   colour = emissive + ambient / 255 * material ambient
//          + sum over directional lights of light colour * material diffuse * max(0, normal . -direction)
// each channel clamped to [0, 1] and scaled by 255 with truncation; alpha the material's diffuse
// alpha, clamped and scaled alike. Lights of other
// types are not used. The normal is taken as given (callers normalise it).
class Lighting {
public:
    static constexpr std::size_t kMaxLights = 16;

    // `ambient` is 0x??RRGGBB; lights past kMaxLights are left out.
    void Prepare(std::uint32_t ambient, const MaterialRecord& material, std::span<const LightRecord> lights);
    // 0xAARRGGBB for a vertex with this normal.
    std::uint32_t Colour(const Vector3f& normal) const;

private:
    struct Directional {
        Vector3f towardLight; // the negated direction
        float r, g, b; // light colour times material diffuse
    };
    float baseR_ = 0;
    float baseG_ = 0;
    float baseB_ = 0;
    std::uint32_t alpha_ = 0xFF000000;
    std::array<Directional, kMaxLights> lights_ {};
    std::size_t count_ = 0;
};

} // namespace platform
