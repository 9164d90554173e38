/*
 * Text and binary input fill the same fields, and both end in Reset so that the counter matches
 * the frames just read. Execute builds the string anew through FormText on each call and looks the
 * font up by name, so a changed variable shows at the next draw.
 */
#include "engine/script/ShowText.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/script/Variable.h"
#include "engine/script/kaListVariableSL.h"

namespace engine {
namespace {

constexpr char kQuote = '"';

} // namespace

bool ShowText::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Command::IsKindOf(id);
}

ClassId ShowText::GetClassId() const
{
    return kClassId;
}

void ShowText::ParseText(File& file)
{
    file.ReadToken(fontName, true);
    // At most 12 characters are kept, one less than the field that Save writes.
    fontName.resize(std::min(fontName.size(), kFontField - 1));
    file.ReadU32(x);
    file.ReadU32(y);
    file.ReadU32(frames);
    std::string line;
    file.ReadRestOfLine(line, kTextField + 2);
    // An empty line counts as a literal, which sends it to the branch that reports the missing
    // quote.
    isVariable = !line.empty() && line[0] != kQuote;
    if (isVariable) {
        text = line.substr(0, line.find_first_of(" \t"));
    } else {
        const std::size_t end = line.find(kQuote, 1);
        if (line.empty() || end == std::string::npos)
            file.SyntaxError(FormatText(File::kMissingWord, { "\"" }));
        // For "Hi" in quotes the closing quote is at index 3, so 2 characters are taken from index
        // 1. With no closing quote everything after the first one is taken.
        text = line.empty() ? std::string() : line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    text.resize(std::min(text.size(), kTextField - 1));
    Reset();
}

void ShowText::Load(BinaryFile& file)
{
    fontName = file.GetFixedString(kFontField);
    x = file.GetU32();
    y = file.GetU32();
    frames = file.GetU32();
    isVariable = file.GetU8() != 0;
    text = file.GetFixedString(kTextField);
    Reset();
}

void ShowText::Save(BinaryFile& file)
{
    file.PutFixedString(fontName, kFontField);
    file.PutU32(x);
    file.PutU32(y);
    file.PutU32(frames);
    file.PutU8(isVariable ? 1 : 0);
    file.PutFixedString(text, kTextField);
}

std::string ShowText::FormText() const
{
    if (!isVariable)
        return text;
    const IntegerVariable* variable = VariableList().Find(text);
    return variable ? std::to_string(variable->GetValue()) : std::string();
}

bool ShowText::Execute(Object*, ScriptPosition&, std::uint32_t)
{
    const std::string shown = FormText();
    Font* font = FontList().Find(fontName);
    if (shown.empty() || font == nullptr)
        return false;
    font->DrawString(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), shown, 0, nullptr);
    // With frames at 2 the counter goes to 1, 0 and -1, so the third draw answers true. The
    // counter is signed and 64 bits wide, so it can pass below 0 from any 32-bit frame count.
    return --counter < 0;
}

void ShowText::Reset()
{
    counter = frames;
}

} // namespace engine
