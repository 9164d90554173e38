/*
 * Turns one script line into a message record, stores it and posts it when the command runs. Save
 * and Load have to keep the same field order, because the fields are written without tags.
 */
#include "engine/script/Message.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/script/MessageQueue.h"

#include <string>

namespace engine {
namespace {

// A field is one byte longer than the longest text: 31 + 1 = 32.
constexpr std::size_t kTextField = MessageRecord::kMaxText + 1;

} // namespace

bool Message::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId Message::GetClassId() const
{
    return kClassId;
}

void Message::ParseText(File& file)
{
    std::string line;
    file.ReadRestOfLine(line, kMaxLine + 1);
    record = std::make_unique<MessageRecord>();
    if (!record->ParseLine(line)) {
        record.reset();
        file.SyntaxError(File::kExpectedNumber);
    }
}

void Message::Load(BinaryFile& file)
{
    record.reset();
    // A byte other than 1 leaves the command without a record, and Execute then posts nothing.
    if (file.GetU8() != 1)
        return;
    record = std::make_unique<MessageRecord>();
    record->SetValue(file.GetU32());
    record->targetName = file.GetFixedString(kTextField);
    record->secondName = file.GetFixedString(kTextField);
    record->value1 = file.GetU32();
    record->value2 = file.GetU32();
    record->value3 = file.GetU32();
    record->text = file.GetFixedString(kTextField);
}

void Message::Save(BinaryFile& file)
{
    file.PutU8(record ? 1 : 0);
    if (!record)
        return;
    file.PutU32(record->GetValue());
    file.PutFixedString(record->targetName, kTextField);
    file.PutFixedString(record->secondName, kTextField);
    file.PutU32(record->value1);
    file.PutU32(record->value2);
    file.PutU32(record->value3);
    file.PutFixedString(record->text, kTextField);
}

bool Message::Execute(Object*, ScriptPosition&, std::uint32_t argument)
{
    if (record) {
        // The argument is not saved; each run sets it anew. The queue copies the record, so a
        // later run does not change one already posted.
        record->argument = argument;
        PostMessageRecord(*record);
    }
    return true;
}

} // namespace engine
