/*
 * Moves a script's position over the commands of a branch not taken, and gives Command its class
 * id and empty record.
 */
#include "engine/script/Command.h"

#include "engine/script/FlowCommands.h"

namespace engine {

void ScriptPosition::SkipForward()
{
    int depth = 0;
    // The step comes before the test, so the If or Else it starts on is not counted. Null entries
    // are passed over.
    while (++index_ < commands_.size()) {
        const Command* command = commands_[index_].get();
        if (command == nullptr)
            continue;
        const ClassId id = command->GetClassId();
        if (id == If::kClassId) {
            ++depth;
        } else if (id == Else::kClassId && depth == 0) {
            return;
        } else if (id == EndIf::kClassId) {
            if (depth == 0)
                return;
            --depth;
        }
    }
}

bool Command::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Object::IsKindOf(id);
}

ClassId Command::GetClassId() const
{
    return kClassId;
}

void Command::Load(BinaryFile&) { }

void Command::Save(BinaryFile&) { }

} // namespace engine
