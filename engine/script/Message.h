#pragma once

#include "engine/script/Command.h"
#include "engine/script/MessageRecord.h"

#include <memory>

namespace engine {

// Posts a message record, with the run's argument, to the program's message queue.
class Message : public Command {
public:
    static constexpr ClassId kClassId = 0x2410;
    static constexpr std::size_t kMaxLine = MessageRecord::kMaxLine;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The rest of the line in the record's text form; a line that fits neither form reports a
    // syntax error and leaves no record.
    void ParseText(File& file) override;
    // A presence byte; when 1 the record in full: number, 32-byte target name, 32-byte second
    // name, values 1, 2 and 3 (4 bytes each) and the 32-byte text, so that a stored script posts
    // what its text posted.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;

    std::unique_ptr<MessageRecord> record;
};

} // namespace engine
