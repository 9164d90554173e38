/*
 * Gives script variables their class ids, text form and binary record. ParseText reads only the
 * value and leaves the name to its caller, while Load and Save handle the name first and then the
 * value.
 */
#include "engine/script/Variable.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/script/ScriptNumber.h"

#include <string>

namespace engine {

bool Variable::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Named::IsKindOf(id);
}

ClassId Variable::GetClassId() const
{
    return kClassId;
}

IntegerVariable::IntegerVariable(const char* name, std::int32_t value)
    : value_(value)
{
    SetName(name);
}

bool IntegerVariable::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Variable::IsKindOf(id);
}

ClassId IntegerVariable::GetClassId() const
{
    return kClassId;
}

void IntegerVariable::ParseText(File& file)
{
    std::string token;
    file.ReadToken(token, true);
    // Cleared first, so that an earlier value does not survive a token that is refused.
    value_ = 0;
    ReadScriptInteger(file, token, value_);
}

void IntegerVariable::Load(BinaryFile& file)
{
    Named::Load(file);
    value_ = file.GetI32();
}

void IntegerVariable::Save(BinaryFile& file)
{
    Named::Save(file);
    file.PutI32(value_);
}

} // namespace engine
