#pragma once

#include "engine/core/kaListBaseSL.h"

#include <string_view>

namespace engine {

class IntegerVariable;

// The owning list of the script language's variables, found by name without regard to case.
// Saved as every owning list is: a u32 count, then each variable's class id and record.
class kaListVariableSL : public kaListBaseSL {
public:
    static constexpr const char* kIntegerWord = "INTEGER";

    kaListVariableSL()
        : kaListBaseSL(true)
    {
    }

    // "INTEGER" name value entries up to "}".
    void ParseText(File& file) override;
    // u32 count, then that many objects through ObjectFactory; any that is not a variable is dropped.
    void Load(BinaryFile& file) override;

    IntegerVariable* Find(std::string_view name) const;
};

// The program's variables, which live as long as the program.
kaListVariableSL& VariableList();

} // namespace engine
