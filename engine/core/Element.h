#pragma once

#include "engine/core/Device.h"

namespace engine {

class Raster;

// The base of every drawable screen element; only its subclasses are made. It stores nothing of
// its bases in binary files.
class Element : public Device {
public:
    static constexpr ClassId kClassId = 0x200D;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void ParseText(File& file) override;
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Draws into the raster, or onto the screen's back buffer when it is null.
    virtual void Draw(Raster* target);

protected:
    using Device::Device;
};

} // namespace engine
