/*
 * Fills the program's variable list from text or from a binary record and finds entries by name.
 * Both ways in leave only IntegerVariable objects: ParseText creates nothing else, and Load
 * removes other kinds afterwards. The unchecked cast in Find depends on this.
 */
#include "engine/script/kaListVariableSL.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/GlobalState.h"
#include "engine/core/KeywordTable.h"
#include "engine/script/Variable.h"

#include <string>

namespace engine {

void kaListVariableSL::ParseText(File& file)
{
    static constexpr const char* kWords[] = { kIntegerWord, nullptr };
    const KeywordTable keywords(kWords);
    int index = 0;
    while (keywords.Read(file, index)) {
        if (index != 0)
            continue;
        std::string name;
        file.ReadToken(name, true);
        auto* variable = new IntegerVariable();
        // The name is set here because the variable's own ParseText reads just the value: "INTEGER
        // Lives 3" gives the name Lives and the value 3.
        variable->SetName(name.c_str());
        variable->ParseText(file);
        Append(variable);
    }
}

void kaListVariableSL::Load(BinaryFile& file)
{
    kaListBaseSL::Load(file);
    RemoveItemsNotOfKind(IntegerVariable::kClassId);
}

IntegerVariable* kaListVariableSL::Find(std::string_view name) const
{
    return static_cast<IntegerVariable*>(FindByName(name));
}

kaListVariableSL& VariableList()
{
    static kaListVariableSL list;
    return list;
}

namespace {
[[maybe_unused]] const bool kKaListVariableSLRegistered
    = globals::Register({ "VariableList()::list" }, [] { VariableList().Clear(); });
} // namespace

} // namespace engine
