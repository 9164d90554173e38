/*
 * Gives screen elements neutral defaults: type tests and text parsing go on to Device, while
 * binary loading, saving and drawing do nothing.
 */
#include "engine/core/Element.h"

namespace engine {

bool Element::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Device::IsKindOf(id);
}

ClassId Element::GetClassId() const
{
    return kClassId;
}

void Element::ParseText(File& file)
{
    if (!HasError())
        Device::ParseText(file);
}

// Must match Save: reading Device's fields here would consume bytes that Save never wrote.
void Element::Load(BinaryFile&) { }

void Element::Save(BinaryFile&) { }

void Element::Draw(Raster*) { }

} // namespace engine
