/*
 * Defines the one global network object, registers it by name during static initialisation, and
 * answers class-id queries, passing other ids to Device.
 */
#include "engine/net/Network.h"

#include "engine/core/GlobalState.h"

namespace engine {

Network TheNetwork;

namespace {
[[maybe_unused]] const bool kNetworkRegistered = globals::RegisterObject("TheNetwork", TheNetwork);
} // namespace

bool Network::IsKindOf(std::uint32_t id) const
{
    return static_cast<ClassId>(id) == kClassId || Device::IsKindOf(id);
}

ClassId Network::GetClassId() const
{
    return kClassId;
}

} // namespace engine
