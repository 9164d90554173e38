#pragma once

#include "engine/core/Named.h"
#include "platform/d3d/Types3D.h"

#include <cstdint>

namespace platform {
class Device3D;
class Renderer3D;
}

namespace engine {

class Texture;

// One surface material: its colour record, the device material made from it and the texture that
// goes with it. Whoever changes the record raises `changed`; the next draw that selects the
// material hands the record to the device material, once per change.
class Material : public Named {
public:
    static constexpr std::uint32_t kRampSize = 16;

    // A cleared record (ramp size 16, diffuse alpha 1) and a device material made from it.
    explicit Material(platform::Renderer3D& renderer);
    // Releases the device material.
    ~Material() override;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // The record's texture handle becomes the texture's, and the record is marked changed.
    void AttachTexture(Texture* texture);
    // Hands a pending change to the device material, makes it the device's material and, when
    // that succeeds, the record's texture the device's texture.
    void Select(platform::Device3D& device);
    // Releases the device material (the handle becomes 0).
    void ReleaseDeviceMaterial();
    // A new device material from the record; an attached texture's current handle goes into the
    // record, which is marked changed.
    void RecreateDeviceMaterial();

    platform::MaterialRecord record;
    bool changed = false;
    Texture* texture = nullptr;

    platform::MaterialHandle Handle() const { return handle_; }

private:
    platform::Renderer3D& renderer_;
    platform::MaterialHandle handle_ = 0;
};

} // namespace engine
