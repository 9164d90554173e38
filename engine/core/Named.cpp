/*
 * Keeps an object's name in a zero-filled buffer that Load and Save move as one fixed-width field.
 */
#include "engine/core/Named.h"

#include "engine/core/BinaryFile.h"

#include <cstring>

namespace engine {

bool Named::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Object::IsKindOf(id);
}

ClassId Named::GetClassId() const
{
    return kClassId;
}

void Named::Load(BinaryFile& file)
{
    SetName(file.GetFixedString(kNameField).c_str());
}

void Named::Save(BinaryFile& file)
{
    file.PutFixedString(GetName(), kNameField);
}

void Named::SetName(const char* name)
{
    const std::string_view text = name ? name : kNoName;
    name_.fill(0);
    // At most 31 bytes are copied, so the last zero of the fill survives as the terminator GetName
    // needs.
    std::memcpy(name_.data(), text.data(), std::min(text.size(), kNameField - 1));
}

} // namespace engine
