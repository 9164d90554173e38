#pragma once

#include "engine/script/Command.h"

#include <cstdint>
#include <string>

namespace engine {

// Draws a text, or the value of a variable, in a font of FontList on the back buffer once per
// call, for its number of frames plus one: it answers true on the call that takes its frame
// counter below 0, and false before that, while the text is empty or while the font is missing.
class ShowText : public Command {
public:
    static constexpr ClassId kClassId = 0x2420;
    static constexpr std::size_t kFontField = 13;
    static constexpr std::size_t kTextField = 1024;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Font name, x, y and frames, then the rest of the line: a text in double quotes, or the
    // name of a variable.
    void ParseText(File& file) override;
    // 13-byte font name, x, y, frames (4 bytes each), the variable flag (1 byte), 1024-byte text.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;
    // The frame counter starts again at the number of frames.
    void Reset() override;

    // The text drawn now: the literal, or the variable's value in decimal (empty while the
    // variable is not in VariableList).
    std::string FormText() const;

    std::string fontName;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t frames = 0;
    bool isVariable = false;
    // The literal text, or the variable's name.
    std::string text;
    std::int64_t counter = 0;
};

} // namespace engine
