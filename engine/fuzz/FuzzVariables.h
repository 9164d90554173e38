#pragma once

#include "engine/script/Variable.h"
#include "engine/script/kaListVariableSL.h"

namespace engine::fuzz {

// The variables that the script fuzz inputs name (those of the seeds), declared once.
inline void DeclareFuzzVariables()
{
    kaListVariableSL& variables = VariableList();
    if (!variables.IsEmpty())
        return;
    for (const char* name : { "A", "B", "X", "CHOICE" })
        variables.Append(new IntegerVariable(name, 1));
}

} // namespace engine::fuzz
