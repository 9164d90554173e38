/*
 * Reads, stores and runs a script's ordinary commands and its abort conditions, which are kept in
 * two lists. Parsing sorts each new command into its list through Append, while loading fills both
 * from their stored records. A run in steps tests the abort conditions, then moves a cursor along
 * the commands and reports through the caller's position where it stopped. Commands are handed the
 * cursor itself, so its index is read afresh after each one.
 */
#include "engine/script/Script.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/File.h"
#include "engine/core/TextFormat.h"
#include "engine/core/kaListBaseSL.h"
#include "engine/script/FlowCommands.h"
#include "engine/script/ScriptCommandFactory.h"
#include "engine/script/TextCommandFactory.h"

#include <string>

namespace engine {
namespace {

void LoadCommands(BinaryFile& file, CommandList& commands)
{
    const std::uint32_t count = file.GetU32();
    if (count > Script::kMaxStoredCommands) {
        file.SetError(kErrorFileInvalid);
        return;
    }
    // Stops at the first error, so a false count in a short file does not keep the loop going.
    // Records that give no command are skipped, which may leave the list shorter than the count.
    for (std::uint32_t i = 0; i < count && !file.HasError(); ++i) {
        if (Command* command = ScriptCommandFactory(file))
            commands.emplace_back(command);
    }
}

void SaveCommands(BinaryFile& file, const CommandList& commands)
{
    file.PutU32(static_cast<std::uint32_t>(commands.size()));
    for (const std::unique_ptr<Command>& command : commands)
        SaveCommand(file, command.get());
}

std::size_t CountOf(const CommandList& commands, ClassId id)
{
    std::size_t count = 0;
    for (const std::unique_ptr<Command>& command : commands)
        count += command->GetClassId() == id ? 1 : 0;
    return count;
}

} // namespace

Script::~Script() = default;

bool Script::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Named::IsKindOf(id);
}

ClassId Script::GetClassId() const
{
    return kClassId;
}

void Script::ParseText(File& file)
{
    commands_.clear();
    aborts_.clear();
    nesting_ = 0;
    std::string token;
    const File::Mark mark = file.Where();
    // A missing "{" is reported, but reading goes on with the same token as the first keyword.
    if (!file.ReadToken(token, true) || token[0] != '{') {
        file.GoBack(mark);
        file.SyntaxError(FormatText(File::kMissingWord, { "{" }));
    }
    while (true) {
        if (!file.ReadToken(token, true)) {
            file.SyntaxError(FormatText(File::kMissingWord, { "}" }));
            break;
        }
        if (token[0] == '}') {
            // Only a "}" met at nesting 0 ends the script. After one inner "{" the count is 1, so
            // the next "}" lowers it to 0 and the one after that ends the block.
            if (nesting_ == 0)
                break;
            --nesting_;
        } else if (token[0] == '{') {
            ++nesting_;
        } else if (Command* command = ReadTextCommand(token, file, this)) {
            Append(command);
        }
    }
    // Compares totals over the whole script, not pairs: two IFs with one ENDIF report a single
    // error.
    if (CountOf(commands_, If::kClassId) > CountOf(commands_, EndIf::kClassId))
        file.SyntaxError(FormatText(File::kMissingWord, { kEndIfWord }));
}

void Script::Load(BinaryFile& file)
{
    Named::Load(file);
    mode = file.GetU32();
    flags = file.GetU8();
    commands_.clear();
    aborts_.clear();
    LoadCommands(file, commands_);
    LoadCommands(file, aborts_);
    // Run casts every entry of this list to AbortIf, so commands of other classes must not stay in
    // it.
    std::erase_if(
        aborts_, [](const std::unique_ptr<Command>& command) { return command->GetClassId() != AbortIf::kClassId; });
}

void Script::Save(BinaryFile& file)
{
    Named::Save(file);
    file.PutU32(mode);
    file.PutU8(flags);
    SaveCommands(file, commands_);
    SaveCommands(file, aborts_);
}

bool Script::Run(Object* context, std::size_t* position, std::uint32_t argument, const kaListBaseSL* targets)
{
    // In this mode the answers of the commands, the abort conditions, the position and the targets
    // are all ignored.
    if (mode == kRunAll) {
        for (ScriptPosition cursor(commands_, 0); cursor.Index() < commands_.size();
             cursor.SetIndex(cursor.Index() + 1))
            commands_[cursor.Index()]->Execute(context, cursor, argument);
        return false;
    }
    for (const std::unique_ptr<Command>& command : aborts_) {
        // Execute needs a cursor, but an abort condition's changes to this one are dropped.
        ScriptPosition unused(commands_, 0);
        if (!command->Execute(context, unused, argument))
            continue;
        if (position != nullptr)
            *position = kNoPosition;
        const auto& target = static_cast<const AbortIf&>(*command).target;
        if (targets == nullptr || !target || target->GetName().empty())
            return true;
        Object* taker = targets->FindByName(target->GetName());
        if (taker == nullptr || !taker->IsKindOf(kClassId))
            return true;
        // The target script starts from its beginning. It gets no target list, so its own abort
        // conditions cannot pass control on again.
        return static_cast<Script*>(taker)->Run(nullptr, nullptr, 0, nullptr);
    }
    const std::size_t start = position != nullptr && *position != kNoPosition ? *position : 0;
    if (start >= commands_.size()) {
        if (position != nullptr)
            *position = kNoPosition;
        return false;
    }
    ScriptPosition cursor(commands_, start);
    while (true) {
        // The index is saved without moving on, so a run that stops at command 2 begins with
        // command 2 on the next call.
        if (!commands_[cursor.Index()]->Execute(context, cursor, argument)) {
            if (position != nullptr)
                *position = cursor.Index();
            return false;
        }
        // Tested before the cursor advances, so that the next index still lies within the list.
        if (cursor.AtLastOrPast()) {
            if (position != nullptr)
                *position = kNoPosition;
            return true;
        }
        started = true;
        cursor.SetIndex(cursor.Index() + 1);
    }
}

void Script::Reset()
{
    for (const std::unique_ptr<Command>& command : commands_)
        command->Reset();
}

// The command must not be null, since its class id is read at once.
void Script::Append(Command* command)
{
    if (command->GetClassId() == AbortIf::kClassId)
        aborts_.emplace_back(command);
    else
        commands_.emplace_back(command);
}

} // namespace engine
