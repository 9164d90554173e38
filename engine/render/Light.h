#pragma once

#include "engine/core/Named.h"
#include "platform/d3d/Types3D.h"

#include <array>
#include <cstdint>

namespace platform {
class Renderer3D;
class Viewport3D;
}

namespace engine {

// One light: its record and the device light made from it. Whoever changes the record raises
// `changed`; Use hands it to the device light before adding the light to a viewport.
class Light : public Named {
public:
    static constexpr std::uint32_t kActiveNoSpecular
        = platform::LightRecord::kActive | platform::LightRecord::kNoSpecular;

    // A cleared record of no type with the widest range, falloff 1 and attenuation (1, 0, 0), and
    // a device light.
    explicit Light(platform::Renderer3D& renderer);
    // Releases the device light.
    ~Light() override;
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // Hands a pending change to the device light and adds it to the viewport; answers the
    // viewport's result (a full light list refuses it).
    std::uint32_t Use(platform::Viewport3D& viewport);

    platform::LightRecord record;
    bool changed = true;
    platform::LightHandle Handle() const { return handle_; }

private:
    platform::Renderer3D& renderer_;
    platform::LightHandle handle_ = 0;
};

// A light that shines one way: the direction is normalised (a zero direction stays zero).
class DirectionalLight : public Light {
public:
    DirectionalLight(
        platform::Renderer3D& renderer, const std::array<float, 3>& colour, const std::array<float, 3>& direction);
};

} // namespace engine
