/*
 * Turns numeric error and facility codes into text by scanning files of hexadecimal entries.
 * LookUp opens the file afresh for each query, parses a token as a number, skips the line on a
 * mismatch and hands back the text on a match. Both callers try two files in turn but treat an
 * unreadable one differently: LookUpErrorMessage passes over it, GetFacilityName shows a stop box.
 */
#include "engine/core/MessageFile.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/core/TextFormat.h"

#include <cstdio>

namespace engine {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads a token as "%X" does: an optional "0x", then the hexadecimal digits up to the first other
// character; false when there is no digit.
bool ParseHex(const std::string& token, std::uint32_t& value)
{
    std::size_t i = 0;
    // The prefix is skipped only when a digit follows it; "0x" alone is read from its "0" and
    // gives the value 0.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'X' || token[1] == 'x') && HexDigit(token[2]) >= 0)
        i = 2;
    value = 0;
    const std::size_t first = i;
    // Each digit shifts the value by four bits: "1F" gives 1, then 1 << 4 | 15 = 31. Beyond eight
    // digits the highest ones are shifted out.
    for (; i < token.size() && HexDigit(token[i]) >= 0; ++i)
        value = value << 4 | static_cast<std::uint32_t>(HexDigit(token[i]));
    return i > first;
}

void SkipRestOfLine(File& file)
{
    char c = 0;
    while (file.ReadChar(c) && c != '\n') { }
}

} // namespace

MessageFile::Result MessageFile::LookUp(const char* fileName, std::uint32_t number, std::string& text)
{
    File file;
    if (!file.Open(DataFolder.c_str(), fileName, File::kRead | File::kShareRead, false))
        return Result::Unreadable;
    std::string token;
    while (file.ReadToken(token, true)) {
        std::uint32_t value = 0;
        if (!ParseHex(token, value))
            continue;
        if (value != number) {
            // The text has to be skipped, or its words would be tried as numbers: "file" would
            // parse as 0xF.
            SkipRestOfLine(file);
            continue;
        }
        // An entry without any text after it counts as missing, so the fallback text is shown.
        return file.ReadLine(text, kMaxText + 1, true) ? Result::Found : Result::NotFound;
    }
    return file.HasError() ? Result::Unreadable : Result::NotFound;
}

bool MessageFile::LookUpErrorMessage(std::uint32_t code, std::string& text)
{
    return LookUp(kAppErrors, code, text) == Result::Found || LookUp(kLibErrors, code, text) == Result::Found;
}

std::string GetFacilityName(std::uint32_t facility)
{
    std::string name;
    for (const char* fileName : { MessageFile::kLibFacilities, MessageFile::kAppFacilities }) {
        switch (MessageFile::LookUp(fileName, facility, name)) {
        case MessageFile::Result::Found:
            return name;
        case MessageFile::Result::Unreadable:
            ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(MessageFile::kUnreadableFormat, { fileName }));
            break;
        case MessageFile::Result::NotFound:
            break;
        }
    }
    // Facility 7 becomes "0007"; a full 32-bit value takes eight digits, which still fit the
    // buffer.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(facility));
    return digits;
}

} // namespace engine
