/*
 * A script command that owns one expression, filled from text or from a binary record, and
 * evaluates it for its side effects: Execute drops the result and answers true at once.
 */
#include "engine/script/Set.h"

namespace engine {

bool Set::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId Set::GetClassId() const
{
    return kClassId;
}

void Set::ParseText(File& file)
{
    expression = ParseExpression(file);
}

void Set::Load(BinaryFile& file)
{
    expression = LoadExpression(file);
}

void Set::Save(BinaryFile& file)
{
    SaveExpression(file, expression.get());
}

bool Set::Execute(Object* context, ScriptPosition&, std::uint32_t)
{
    if (expression)
        expression->Evaluate(context);
    // A null expression also counts as done.
    return true;
}

} // namespace engine
