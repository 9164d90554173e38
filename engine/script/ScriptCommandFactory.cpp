/*
 * Maps stored class ids to new command objects and writes commands back in the same form, id first
 * and then the record.
 */
#include "engine/script/ScriptCommandFactory.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ClassRecord.h"
#include "engine/script/FlowCommands.h"
#include "engine/script/Message.h"
#include "engine/script/Select.h"
#include "engine/script/Set.h"
#include "engine/script/ShowText.h"

namespace engine {
namespace {

// A command class must be listed here to be readable from a stored script; an id without a case
// gives null.
Object* NewCommand(ClassId id)
{
    switch (id) {
    case AbortIf::kClassId:
        return new AbortIf();
    case Else::kClassId:
        return new Else();
    case EmptyCommand::kClassId:
        return new EmptyCommand();
    case EndIf::kClassId:
        return new EndIf();
    case If::kClassId:
        return new If();
    case Message::kClassId:
        return new Message();
    case Select::kClassId:
        return new Select();
    case Set::kClassId:
        return new Set();
    case ShowText::kClassId:
        return new ShowText();
    default:
        return nullptr;
    }
}

} // namespace

Command* ScriptCommandFactory(BinaryFile& file)
{
    // Every object that NewCommand builds is a command.
    return static_cast<Command*>(ReadClassRecord(file, NewCommand));
}

void SaveCommand(BinaryFile& file, Command* command)
{
    // An id of 0 stands alone with no record after it. Select relies on this to keep the place of
    // an empty case.
    file.PutU16(command ? command->GetClassId() : 0);
    if (command)
        command->Save(file);
}

} // namespace engine
