/*
 * Turns a keyword into a command object. ReadTextCommand asks the factory held in
 * TextCommandFactory; KeywordCommandFactory matches the word against kWords, creates the object
 * and lets it parse its arguments from the same file. Commands come back as raw pointers made with
 * new, so the caller has to take ownership and be ready for null.
 */
#include "engine/script/TextCommandFactory.h"

#include "engine/core/File.h"
#include "engine/core/GlobalState.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/TextFormat.h"
#include "engine/script/FlowCommands.h"
#include "engine/script/Message.h"
#include "engine/script/Script.h"
#include "engine/script/Select.h"
#include "engine/script/Set.h"
#include "engine/script/ShowText.h"

#include <string>

namespace engine {
namespace {

// The values are indices into kWords, so both lists must keep the same order.
enum Keyword { kIf, kElse, kEndIf, kEmpty, kSet, kAbortIf, kSelect, kMessage, kShowText };

template <typename T> Command* Read(File& file)
{
    auto* command = new T();
    command->ParseText(file);
    return command;
}

// If and Else read the "{" of their block; the script counts it, so that its "}" closes only
// that block.
template <typename T> Command* ReadBlock(File& file, Script& script)
{
    auto* command = new T();
    command->ParseText(file);
    // The test has to follow ParseText, which is what reads the "{".
    if (command->opensBlock)
        script.OpenBlock();
    return command;
}

} // namespace

ScriptTextFactory* TextCommandFactory = nullptr;

namespace {
[[maybe_unused]] const bool kTextCommandFactoryRegistered
    = globals::RegisterValue("TextCommandFactory", TextCommandFactory);
} // namespace

Command* KeywordCommandFactory::Create(std::string_view keyword, File& file, Script* script)
{
    const int index = KeywordTable(kWords).Match(keyword);
    // This check must stay ahead of the switch: the If and Else cases dereference the script.
    if (script == nullptr && (index == kIf || index == kElse || index == kEndIf || index == kAbortIf))
        return nullptr;
    switch (index) {
    case kIf:
        return ReadBlock<If>(file, *script);
    case kElse:
        return ReadBlock<Else>(file, *script);
    case kEndIf:
        // EndIf and EmptyCommand are built without ParseText, so nothing is read from the file for
        // them.
        return new EndIf();
    case kEmpty:
        return new EmptyCommand();
    case kSet:
        return Read<Set>(file);
    case kAbortIf:
        return Read<AbortIf>(file);
    case kSelect:
        return Read<Select>(file);
    case kMessage:
        return Read<Message>(file);
    case kShowText:
        return Read<ShowText>(file);
    default:
        return nullptr;
    }
}

KeywordCommandFactory& KeywordCommandFactory::Instance()
{
    static KeywordCommandFactory factory;
    return factory;
}

Command* ReadTextCommand(std::string_view keyword, File& file, Script* script)
{
    Command* command = TextCommandFactory ? TextCommandFactory->Create(keyword, file, script) : nullptr;
    if (command == nullptr) {
        std::string rest;
        // Taking the rest of the line keeps the arguments of a refused keyword from being read as
        // further commands.
        file.ReadRestOfLine(rest, 1);
        file.SyntaxError(FormatText(File::kMissingWord, { "}" }));
    }
    // Still null after a reported error, as no substitute command is made.
    return command;
}

} // namespace engine
