// The tokenizer operations of File: lines, tokens, numbers and expected words of text resource
// files, read one character at a time.
#include "engine/core/File.h"
#include "engine/core/TextFormat.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/AsciiClass.h"

namespace engine {

// Each character is a read of its own, with no look-ahead buffer, so the file position is exactly
// where the tokenizer stands. PutBack and GoBack rely on this to work by seeking.
bool File::ReadChar(char& c)
{
    std::size_t transferred = 0;
    if (HasError() || !ReadSome(&c, 1, transferred) || transferred != 1)
        return false;
    if (c == '\n')
        ++lineCounter_;
    return true;
}

void File::PutBack(char c)
{
    // The line is uncounted only when the seek succeeded, since the line feed will then be read
    // and counted again.
    if (Seek(-1, 1) && c == '\n')
        --lineCounter_;
}

void File::SkipToLineEnd()
{
    char c = 0;
    while (ReadChar(c) && c != '\n') { }
}

// The character that ends the skipping is already consumed and handed back in first, so callers
// must start their token with it.
bool File::SkipBlanks(char& first, bool skipComments)
{
    while (ReadChar(first)) {
        if (platform::IsAsciiBlank(first))
            continue;
        if (first == '#' && skipComments) {
            SkipToLineEnd();
            continue;
        }
        return true;
    }
    return false;
}

bool File::ReadLine(std::string& line, std::size_t size, bool skipComments)
{
    line.clear();
    if (HasError() || size == 0)
        return false;
    const std::size_t limit = size - 1;
    bool pendingBlank = false;
    char c = 0;
    while (ReadChar(c)) {
        // Line feeds are handled before the blank test, so they end a line instead of folding into
        // a blank.
        if (c == '\n') {
            if (!line.empty())
                return true;
            continue;
        }
        if (platform::IsAsciiBlank(c)) {
            // A blank is only remembered here and written before the next character, so leading
            // and trailing ones vanish: "  a   b " becomes "a b".
            pendingBlank = !line.empty();
            continue;
        }
        if (line.empty() && c == '#' && skipComments) {
            SkipToLineEnd();
            continue;
        }
        // A pending blank needs room too. With size 4 the limit is 3, so after "ab" and a blank,
        // "c" would make 4: it is put back and starts the next call's line.
        if (line.size() + (pendingBlank ? 2 : 1) > limit) {
            PutBack(c);
            return !line.empty();
        }
        if (pendingBlank)
            line += ' ';
        pendingBlank = false;
        line += c;
    }
    return !line.empty();
}

bool File::ReadRestOfLine(std::string& line, std::size_t size)
{
    line.clear();
    char c = 0;
    while (ReadChar(c) && c != '\n') {
        // When the line is full the loop still runs on, so the rest is consumed and the next read
        // starts on a new line.
        if (line.size() + 1 < size && (!line.empty() || !platform::IsAsciiBlank(c)))
            line += c;
    }
    while (!line.empty() && platform::IsAsciiBlank(line.back()))
        line.pop_back();
    return !line.empty();
}

bool File::ReadToken(std::string& token, bool skipComments)
{
    token.clear();
    char c = 0;
    if (HasError() || !SkipBlanks(c, skipComments))
        return false;
    token += platform::AsciiUpper(c);
    // The length is tested before reading, so the character after a full token stays in the file.
    // A "#" inside a token is an ordinary character.
    while (token.size() < kMaxToken && ReadChar(c)) {
        if (platform::IsAsciiBlank(c)) {
            // Putting the blank back leaves a line feed unread, so a following ReadRestOfLine
            // stays on the token's own line.
            PutBack(c);
            break;
        }
        token += platform::AsciiUpper(c);
    }
    return true;
}

bool File::ReadTokenUntil(std::string& token, char delimiter, bool skipComments)
{
    token.clear();
    char c = 0;
    if (HasError() || !SkipBlanks(c, skipComments))
        return false;
    // A delimiter at once is a success with an empty token.
    if (c == delimiter)
        return true;
    token += platform::AsciiUpper(c);
    // Blanks inside are kept. A token that fills up stops before its delimiter is looked for,
    // which then remains unread.
    while (token.size() < kMaxToken && ReadChar(c) && c != delimiter)
        token += platform::AsciiUpper(c);
    return true;
}

// One pass builds both results: whole for the integer readers and value for ReadFloat. For "-2.5"
// value goes to 2, then 2 + 5/10 = 2.5, and is negated at the end.
bool File::ReadNumber(std::uint64_t limit, bool real, std::uint64_t& whole, float& value)
{
    whole = 0;
    value = 0.0f;
    char c = 0;
    bool started = false;
    bool negative = false;
    bool fraction = false;
    bool tooLarge = false;
    float divisor = 10.0f;
    bool more = ReadChar(c);
    while (more && platform::IsAsciiBlank(c))
        more = ReadChar(c);
    for (; more; more = ReadChar(c)) {
        // Unlike in ReadToken, the blank that ends a number stays consumed, even a line feed;
        // another ending character is put back.
        if (platform::IsAsciiBlank(c))
            break;
        if (!started && (c == '+' || (real && c == '-'))) {
            negative = c == '-';
        } else if (platform::IsAsciiDigit(c)) {
            const int digit = c - '0';
            if (fraction) {
                value += static_cast<float>(digit) / divisor;
                divisor *= 10.0f;
            } else {
                value = value * 10.0f + static_cast<float>(digit);
                whole = whole * 10 + static_cast<std::uint64_t>(digit);
                if (whole > limit) {
                    tooLarge = true;
                    // Holding the value just above the limit keeps further digits from wrapping it
                    // back into range, while the whole number is still consumed. With limit 65535,
                    // "655360" stops at 65536 twice.
                    whole = limit + 1;
                }
            }
        } else if (real && c == '.') {
            fraction = true;
        } else {
            PutBack(c);
            break;
        }
        started = true;
    }
    if (!started) {
        SyntaxError(kExpectedNumber);
        return false;
    }
    if (tooLarge && !real) {
        SyntaxError(kNumberTooLarge);
        return false;
    }
    if (negative)
        value = -value;
    return true;
}

bool File::ReadU16(std::uint16_t& result)
{
    std::uint64_t whole = 0;
    float unused = 0.0f;
    if (HasError() || !ReadNumber(0xFFFF, false, whole, unused))
        return false;
    result = static_cast<std::uint16_t>(whole);
    return true;
}

bool File::ReadU32(std::uint32_t& result)
{
    std::uint64_t whole = 0;
    float unused = 0.0f;
    if (HasError() || !ReadNumber(0xFFFFFFFF, false, whole, unused))
        return false;
    result = static_cast<std::uint32_t>(whole);
    return true;
}

bool File::ReadFloat(float& result)
{
    std::uint64_t unused = 0;
    float value = 0.0f;
    // The whole part is not used and being too large is no error for floats; this limit only keeps
    // its multiplication by 10 from overflowing.
    if (HasError() || !ReadNumber(UINT64_MAX / 20, true, unused, value))
        return false;
    result = value;
    return true;
}

bool File::Expect(const char* word)
{
    if (HasError())
        return false;
    std::string token;
    if (ReadToken(token, true) && platform::EqualsIgnoreCase(token, word))
        return true;
    // The end of the file counts as a missing word too. A wrong token stays consumed.
    SyntaxError(FormatText(kMissingWord, { word }));
    return false;
}

File::Mark File::Where()
{
    return { Tell(), lineCounter_ };
}

void File::GoBack(const Mark& mark)
{
    // A mark taken by a failed Tell does no harm, because the error word then makes Seek refuse
    // and the counter stays.
    if (Seek(mark.position, 0))
        lineCounter_ = mark.line;
}

void File::SyntaxError(const std::string& message)
{
    syntaxError_ = true;
    lastSyntaxError_ = message;
}

} // namespace engine
