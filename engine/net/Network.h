#pragma once

#include "engine/core/Device.h"

namespace engine {

// The network as an engine object: it answers the common operations and nothing more. One global
// instance, TheNetwork.
class Network : public Device {
public:
    static constexpr ClassId kClassId = 0x2600;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
};

extern Network TheNetwork;

} // namespace engine
