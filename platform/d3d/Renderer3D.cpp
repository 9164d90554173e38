/*
 * Keeps materials and lights in handle tables and makes devices on checked targets. The public
 * material and light methods forward to one Table each, where Create hands out a handle, Find
 * checks it, and Set, Get and Release go through Find. A released slot waits in the free list for
 * the next Create, under a new generation. The Find methods of the renderer give out pointers into
 * the tables instead of copies.
 */
#include "platform/d3d/Renderer3D.h"

#include "platform/d3d/Device3D.h"

#include <algorithm>

namespace platform {

// Records by handle: the low 16 bits hold the slot plus one, the high 16 bits the slot's
// generation, which changes when the slot is released, so a stale handle never finds a newer
// record.
template <typename Record> struct Renderer3D::Table {
    // A handle holds the slot plus one in 16 bits, so the last index is 0xFFFE.
    static constexpr std::size_t kMaxSlots = 0xFFFF;

    struct Slot {
        Record record {};
        std::uint16_t generation = 1;
        bool used = false;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;

    std::uint32_t Create(std::uint32_t& handle)
    {
        // A failed Create leaves 0, which Find rejects because its low half is empty.
        handle = 0;
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            if (slots.size() >= kMaxSlots)
                return result3d::kOutOfMemory;
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& slot = slots[index];
        // A reused slot still holds its former record, which is cleared here.
        slot.record = {};
        slot.used = true;
        // Slot 0 in its first generation gives 0x00010001; after one release and reuse it gives
        // 0x00020001.
        handle = std::uint32_t { slot.generation } << 16 | (index + 1);
        return result3d::kOk;
    }
    Slot* Find(std::uint32_t handle)
    {
        // For a low half of 0 this wraps to 0xFFFFFFFF, so the test below looks at the low half
        // itself as well.
        const std::uint32_t index = (handle & 0xFFFF) - 1;
        if ((handle & 0xFFFF) == 0 || index >= slots.size())
            return nullptr;
        Slot& slot = slots[index];
        return slot.used && slot.generation == handle >> 16 ? &slot : nullptr;
    }
    const Slot* Find(std::uint32_t handle) const { return const_cast<Table*>(this)->Find(handle); }
    std::uint32_t Release(std::uint32_t handle)
    {
        Slot* slot = Find(handle);
        if (!slot)
            return result3d::kInvalidHandle;
        slot->used = false;
        // The generation starts again at 1 after 0xFFFF, so it is never 0.
        slot->generation = static_cast<std::uint16_t>(slot->generation == 0xFFFF ? 1 : slot->generation + 1);
        free.push_back((handle & 0xFFFF) - 1);
        return result3d::kOk;
    }
    std::uint32_t Set(std::uint32_t handle, const Record& record)
    {
        Slot* slot = Find(handle);
        if (!slot)
            return result3d::kInvalidHandle;
        slot->record = record;
        return result3d::kOk;
    }
    std::uint32_t Get(std::uint32_t handle, Record& record) const
    {
        const Slot* slot = Find(handle);
        if (!slot)
            return result3d::kInvalidHandle;
        record = slot->record;
        return result3d::kOk;
    }
};

Renderer3D::Renderer3D(std::vector<DeviceInfo> devices)
    : devices_(std::move(devices))
    , materials_(std::make_unique<Table<MaterialRecord>>())
    , lights_(std::make_unique<Table<LightRecord>>())
{
}

Renderer3D::~Renderer3D() = default;

std::uint32_t Renderer3D::CreateDevice(
    const DeviceGuid& guid, std::shared_ptr<MemorySurface> target, std::unique_ptr<Device3D>& device)
{
    // Cleared first so that each failure below leaves the caller without a device.
    device.reset();
    const auto info
        = std::find_if(devices_.begin(), devices_.end(), [&](const DeviceInfo& d) { return d.guid == guid; });
    if (info == devices_.end())
        return result3d::kInvalidDevice;
    if (!target)
        return result3d::kInvalidTarget;
    const PixelFormat format = target->Format();
    const bool drawable = format == PixelFormat::Rgb565() || format == PixelFormat::Rgb555() || format.Palettised();
    constexpr std::uint32_t kLargestSide = 4096;
    if (!drawable || target->Width() == 0 || target->Height() == 0 || target->Width() > kLargestSide
        || target->Height() > kLargestSide)
        return result3d::kInvalidTarget;
    device.reset(new Device3D(*this, *info, std::move(target)));
    return result3d::kOk;
}

std::uint32_t Renderer3D::CreateMaterial(MaterialHandle& material)
{
    return materials_->Create(material);
}
std::uint32_t Renderer3D::SetMaterial(MaterialHandle material, const MaterialRecord& record)
{
    return materials_->Set(material, record);
}
std::uint32_t Renderer3D::GetMaterial(MaterialHandle material, MaterialRecord& record) const
{
    return materials_->Get(material, record);
}
std::uint32_t Renderer3D::ReleaseMaterial(MaterialHandle material)
{
    return materials_->Release(material);
}
// The pointer leads into the slot vector: a later CreateMaterial may move the record, and a
// release or reuse changes what it means, so look it up again rather than keeping it.
const MaterialRecord* Renderer3D::FindMaterial(MaterialHandle material) const
{
    const auto* slot = materials_->Find(material);
    return slot ? &slot->record : nullptr;
}

std::uint32_t Renderer3D::CreateLight(LightHandle& light)
{
    return lights_->Create(light);
}
std::uint32_t Renderer3D::SetLight(LightHandle light, const LightRecord& record)
{
    return lights_->Set(light, record);
}
std::uint32_t Renderer3D::GetLight(LightHandle light, LightRecord& record) const
{
    return lights_->Get(light, record);
}
std::uint32_t Renderer3D::ReleaseLight(LightHandle light)
{
    return lights_->Release(light);
}
const LightRecord* Renderer3D::FindLight(LightHandle light) const
{
    // As with materials, the pointer is good only until CreateLight may grow the table.
    const auto* slot = lights_->Find(light);
    return slot ? &slot->record : nullptr;
}

} // namespace platform
