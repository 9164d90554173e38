/*
 * Gives the object model its defaults: reading does nothing, and saving writes the id the virtual
 * GetClassId answers.
 */
#include "engine/core/Object.h"

#include "engine/core/BinaryFile.h"

namespace engine {

bool Object::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId;
}

ClassId Object::GetClassId() const
{
    return kClassId;
}

void Object::ParseText(File&) { }

void Object::Load(BinaryFile&) { }

void Object::Save(BinaryFile& file)
{
    file.PutU16(GetClassId());
}

} // namespace engine
