#pragma once

#include "platform/d3d/SoftwareDevices.h"
#include "platform/d3d/Types3D.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Device3D;

// The 3D system: enumerates the devices, makes a device on a render target, and keeps the
// materials and lights that every device of the program shares by handle. It must outlive the
// devices it makes.
class Renderer3D {
public:
    explicit Renderer3D(std::vector<DeviceInfo> devices = SoftwareDevices());
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    const std::vector<DeviceInfo>& EnumDevices() const { return devices_; }

    // A device of an enumerated kind that draws into `target` (RGB565, RGB555 or 8-bit
    // palettised, sides 1 to 4096) with a 16-bit depth buffer of its own. kInvalidDevice for an
    // unknown identifier, kInvalidTarget for any other target; `device` is null then.
    [[nodiscard]] std::uint32_t CreateDevice(
        const DeviceGuid& guid, std::shared_ptr<MemorySurface> target, std::unique_ptr<Device3D>& device);

    // A material with an all-zero record.
    [[nodiscard]] std::uint32_t CreateMaterial(MaterialHandle& material);
    std::uint32_t SetMaterial(MaterialHandle material, const MaterialRecord& record);
    std::uint32_t GetMaterial(MaterialHandle material, MaterialRecord& record) const;
    std::uint32_t ReleaseMaterial(MaterialHandle material);
    // The record, or null for a handle that is not (or no longer) a material.
    const MaterialRecord* FindMaterial(MaterialHandle material) const;

    // A light with an all-zero record (type None: it lights nothing until SetLight).
    [[nodiscard]] std::uint32_t CreateLight(LightHandle& light);
    std::uint32_t SetLight(LightHandle light, const LightRecord& record);
    std::uint32_t GetLight(LightHandle light, LightRecord& record) const;
    std::uint32_t ReleaseLight(LightHandle light);
    const LightRecord* FindLight(LightHandle light) const;

private:
    template <typename Record> struct Table;

    std::vector<DeviceInfo> devices_;
    std::unique_ptr<Table<MaterialRecord>> materials_;
    std::unique_ptr<Table<LightRecord>> lights_;
};

} // namespace platform
