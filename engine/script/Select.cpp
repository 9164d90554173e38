/*
 * Evaluates a selector expression and runs the case command with that index, counted from 0. Cases
 * come from text or from stored records, and each one is owned by the list.
 */
#include "engine/script/Select.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/File.h"
#include "engine/core/TextFormat.h"
#include "engine/script/ScriptCommandFactory.h"
#include "engine/script/TextCommandFactory.h"

#include <string>

namespace engine {

bool Select::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId Select::GetClassId() const
{
    return kClassId;
}

void Select::ParseText(File& file)
{
    selector = ParseExpression(file);
    cases.clear();
    // The selector has been read by now, but the block of cases is left unread.
    if (file.NestingDepth() >= kMaxNesting) {
        file.SyntaxError(Operator::kTooDeep);
        return;
    }
    const File::Nesting level(file);
    if (!file.Expect("{"))
        return;
    std::string keyword;
    while (true) {
        if (!file.ReadToken(keyword, true)) {
            file.SyntaxError(FormatText(File::kMissingWord, { "}" }));
            return;
        }
        if (keyword[0] == '}')
            return;
        std::unique_ptr<Command> command(ReadTextCommand(keyword, file, nullptr));
        // A keyword that gives no command takes no index, so the cases after it move up by one.
        if (command && cases.size() < kMaxCases)
            cases.push_back(std::move(command));
    }
}

void Select::Load(BinaryFile& file)
{
    selector = LoadExpression(file);
    cases.clear();
    const std::uint32_t count = file.GetU32();
    if (count > kMaxCases) {
        file.SetError(kErrorFileInvalid);
        return;
    }
    // Null results are kept, unlike in a script's own list, because a case's index is what selects
    // it.
    for (std::uint32_t i = 0; i < count && !file.HasError(); ++i)
        cases.emplace_back(ScriptCommandFactory(file));
}

void Select::Save(BinaryFile& file)
{
    SaveExpression(file, selector.get());
    file.PutU32(static_cast<std::uint32_t>(cases.size()));
    for (const std::unique_ptr<Command>& command : cases)
        SaveCommand(file, command.get());
}

bool Select::Execute(Object* context, ScriptPosition& position, std::uint32_t argument)
{
    // Without a selector the first case runs.
    const std::int32_t index = selector ? selector->Evaluate(context) : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= cases.size() || !cases[index])
        return true;
    // A false answer stops the script at this command. The next step evaluates the selector again,
    // so it may pick another case.
    return cases[index]->Execute(context, position, argument);
}

void Select::Reset()
{
    for (const std::unique_ptr<Command>& command : cases) {
        if (command)
            command->Reset();
    }
}

} // namespace engine
