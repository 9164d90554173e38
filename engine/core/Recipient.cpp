/*
 * Supplies the defaults for event receivers: events are declined, and text is parsed only while no
 * error is set.
 */
#include "engine/core/Recipient.h"

namespace engine {

bool Recipient::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Element::IsKindOf(id);
}

ClassId Recipient::GetClassId() const
{
    return kClassId;
}

void Recipient::ParseText(File& file)
{
    if (!HasError())
        Element::ParseText(file);
}

bool Recipient::HandleEvent(MessageRecord*)
{
    return false;
}

} // namespace engine
