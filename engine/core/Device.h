#pragma once

#include "engine/core/Resource.h"

namespace engine {

// A resource that the main loop ticks once a frame while it is in DeviceList. A device that may
// be deleted while active must leave DeviceList first: its destructor does not.
class Device : public Resource {
public:
    static constexpr ClassId kClassId = 0x2008;

    using Resource::Resource;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void ParseText(File& file) override;
    void Load(BinaryFile& file) override;

    // Enters ResourceList, then the front of DeviceList; activating twice gives two entries.
    void Activate() override;
    // Leaves ResourceList, then one entry of DeviceList.
    void Deactivate() override;
    // The per-frame tick.
    virtual void Update();
};

} // namespace engine
