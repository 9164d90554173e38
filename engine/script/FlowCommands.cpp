/*
 * Runs a script's branches by moving the position along the flat command list. With an If at 3,
 * its Else at 6 and its EndIf at 9, a false condition moves to 6 and the run goes on at 7. A true
 * one runs 4 and 5, then the Else at 6 skips to 9 and the run goes on at 10. AbortIf moves nothing
 * and only answers whether its condition holds.
 */
#include "engine/script/FlowCommands.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/TextFormat.h"

#include <string>

namespace engine {
namespace {

constexpr const char* kOpenBrace = "{";
constexpr const char* kIfWord = "IF";

// Reads the token that opens a block. Any other token is put back: "ELSE IF" leaves its IF to
// start the next command, and elsewhere the missing brace is reported.
bool ReadOpenBrace(File& file, bool ifAllowed)
{
    const File::Mark mark = file.Where();
    std::string token;
    if (file.ReadToken(token, true) && token == kOpenBrace)
        return true;
    file.GoBack(mark);
    if (!(ifAllowed && token == kIfWord))
        file.SyntaxError(FormatText(File::kMissingWord, { kOpenBrace }));
    return false;
}

// A missing condition counts as false: an AbortIf then does not stop the script, and an If skips
// its branch.
bool IsTrue(const std::unique_ptr<Operator>& condition, Object* context)
{
    return condition && condition->Evaluate(context) != 0;
}

} // namespace

bool AbortIf::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId AbortIf::GetClassId() const
{
    return kClassId;
}

void AbortIf::ParseText(File& file)
{
    condition = ParseExpression(file);
    target = std::make_unique<Named>("");
}

void AbortIf::Load(BinaryFile& file)
{
    condition = LoadExpression(file);
    target.reset();
    // A byte other than 1 leaves the target null; Save writes 0 or 1.
    if (file.GetU8() == 1) {
        target = std::make_unique<Named>();
        // Calls Named's own Load without virtual dispatch, as Save does with its counterpart; the
        // two must stay paired.
        target->Named::Load(file);
    }
}

void AbortIf::Save(BinaryFile& file)
{
    SaveExpression(file, condition.get());
    file.PutU8(target ? 1 : 0);
    if (target)
        target->Named::Save(file);
}

bool AbortIf::Execute(Object* context, ScriptPosition&, std::uint32_t)
{
    // True means here that the condition holds, not that the script goes on, so the caller cannot
    // treat it like the answer of the other commands.
    return IsTrue(condition, context);
}

bool If::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId If::GetClassId() const
{
    return kClassId;
}

void If::ParseText(File& file)
{
    condition = ParseExpression(file);
    opensBlock = ReadOpenBrace(file, false);
}

// opensBlock is not in the record, so loading leaves it as it was.
void If::Load(BinaryFile& file)
{
    condition = LoadExpression(file);
}

void If::Save(BinaryFile& file)
{
    SaveExpression(file, condition.get());
}

bool If::Execute(Object* context, ScriptPosition& position, std::uint32_t)
{
    if (!IsTrue(condition, context))
        position.SkipForward();
    return true;
}

bool Else::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId Else::GetClassId() const
{
    return kClassId;
}

void Else::ParseText(File& file)
{
    opensBlock = ReadOpenBrace(file, true);
}

bool Else::Execute(Object*, ScriptPosition& position, std::uint32_t)
{
    position.SkipForward();
    return true;
}

bool EmptyCommand::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId EmptyCommand::GetClassId() const
{
    return kClassId;
}

bool EmptyCommand::Execute(Object*, ScriptPosition&, std::uint32_t)
{
    return true;
}

bool EndIf::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId EndIf::GetClassId() const
{
    return kClassId;
}

bool EndIf::Execute(Object*, ScriptPosition&, std::uint32_t)
{
    return true;
}

} // namespace engine
