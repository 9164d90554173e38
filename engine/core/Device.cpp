/*
 * Adds membership of DeviceList to a resource: Activate and Deactivate let Resource do its part
 * first, then change the list.
 */
#include "engine/core/Device.h"

#include "engine/core/GlobalLists.h"

namespace engine {

bool Device::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Resource::IsKindOf(id);
}

ClassId Device::GetClassId() const
{
    return kClassId;
}

void Device::ParseText(File& file)
{
    // With an error set, nothing is read and the file's position stays where it was.
    if (!HasError())
        Resource::ParseText(file);
}

void Device::Load(BinaryFile& file)
{
    if (!HasError())
        Resource::Load(file);
}

void Device::Activate()
{
    Resource::Activate();
    DeviceList().PushFront(this);
}

void Device::Deactivate()
{
    Resource::Deactivate();
    DeviceList().Remove(this);
}

void Device::Update() { }

} // namespace engine
