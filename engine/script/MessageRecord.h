#pragma once

#include "engine/core/Number.h"

#include <string>

namespace engine {

// A message posted by scripts: its value is the message number; it names a target (for message
// 160 the menu to select) and carries a few values and texts. It stores nothing in binary files.
class MessageRecord : public Number {
public:
    static constexpr ClassId kClassId = 0x206D;
    static constexpr std::size_t kMaxLine = 255;
    static constexpr std::size_t kMaxText = 31;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // One line: "number target second value1 value2 [value3]", or else
    // "number target second value1 text"; a line that fits neither leaves the record unchanged.
    void ParseText(File& file) override;
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // The fields of a record from one line of text, as ParseText reads it; false when the line
    // fits neither form.
    bool ParseLine(const std::string& line);

    std::uint32_t argument = 0;
    std::string secondName;
    std::uint32_t spare = 0;
    std::string targetName;
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    std::uint32_t value3 = 0;
    std::string text;
    std::string spareText;
    std::uint32_t targetClass = 0;
};

} // namespace engine
