#include "engine/net/Network.h"

namespace engine {

Network TheNetwork;

bool Network::IsKindOf(std::uint32_t id) const
{
    return static_cast<ClassId>(id) == kClassId || Device::IsKindOf(id);
}

ClassId Network::GetClassId() const
{
    return kClassId;
}

} // namespace engine
