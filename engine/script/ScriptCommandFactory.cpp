#include "engine/script/ScriptCommandFactory.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"
#include "engine/script/FlowCommands.h"
#include "engine/script/Message.h"
#include "engine/script/Select.h"
#include "engine/script/Set.h"
#include "engine/script/ShowText.h"

namespace engine {
namespace {

constexpr int kMaxNesting = 32;
int nesting = 0;

class NestingLevel {
public:
    NestingLevel() { ++nesting; }
    ~NestingLevel() { --nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

Command* NewCommand(ClassId id)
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
    const ClassId id = file.GetU16();
    if (file.HasError())
        return nullptr;
    Command* command = NewCommand(id);
    if (command == nullptr)
        return nullptr;
    if (nesting >= kMaxNesting) {
        delete command;
        file.SetError(kErrorFileInvalid);
        return nullptr;
    }
    const NestingLevel level;
    command->Load(file);
    return command;
}

void SaveCommand(BinaryFile& file, Command* command)
{
    file.PutU16(command ? command->GetClassId() : 0);
    if (command)
        command->Save(file);
}

} // namespace engine
