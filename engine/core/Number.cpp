/*
 * Moves a single 32-bit value between memory, text and binary files; Save writes no class id,
 * unlike the Object version it overrides.
 */
#include "engine/core/Number.h"

#include "engine/core/BinaryFile.h"

namespace engine {

bool Number::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Object::IsKindOf(id);
}

ClassId Number::GetClassId() const
{
    return kClassId;
}

void Number::ParseText(File& file)
{
    file.ReadU32(value_);
}

void Number::Load(BinaryFile& file)
{
    value_ = file.GetU32();
}

void Number::Save(BinaryFile& file)
{
    file.PutU32(value_);
}

} // namespace engine
