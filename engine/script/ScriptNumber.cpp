/*
 * Converts a number token to a signed 32-bit value; both public readers share one parser and
 * differ only in whether a decimal point is accepted.
 */
#include "engine/script/ScriptNumber.h"

#include "engine/core/File.h"
#include "platform/text/AsciiClass.h"

#include <limits>

namespace engine {
namespace {

// 2147483648, the magnitude of the smallest 32-bit value and one more than the largest.
constexpr std::int64_t kLimit = std::int64_t { std::numeric_limits<std::int32_t>::max() } + 1;

// Digits into a value that stops growing past the limit, so a long run cannot overflow.
std::int64_t Accumulate(std::int64_t value, char digit)
{
    // The cap of 2147483649 is past the limit for either sign, so an overlong number is still
    // refused later.
    return std::min(value * 10 + (digit - '0'), kLimit + 1);
}

bool Parse(File& file, std::string_view token, bool real, std::int32_t& result)
{
    std::size_t i = 0;
    const bool negative = !token.empty() && token[0] == '-';
    if (!token.empty() && (token[0] == '-' || token[0] == '+'))
        ++i;
    std::int64_t whole = 0;
    std::size_t digits = 0;
    for (; i < token.size() && platform::IsAsciiDigit(token[i]); ++i, ++digits)
        whole = Accumulate(whole, token[i]);
    std::int64_t thousandths = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (real && i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && platform::IsAsciiDigit(token[i]); ++i, ++digits) {
            // Three digits are kept and the fourth decides the rounding: "1.2346" gives 1234 + 1 =
            // 1235. Later digits are only checked to be digits.
            if (fractionDigits < 3)
                thousandths = thousandths * 10 + (token[i] - '0');
            else if (fractionDigits == 3)
                roundUp = token[i] >= '5';
            ++fractionDigits;
        }
        // Pads short fractions, so the 5 of "1.5" becomes 500 thousandths.
        for (; fractionDigits < 3; ++fractionDigits)
            thousandths *= 10;
    } else {
        real = false;
    }
    // Refuses tokens without a digit, such as "+" or ".", and those with anything left over, such
    // as "5x".
    if (digits == 0 || i != token.size()) {
        file.SyntaxError(File::kExpectedNumber);
        return false;
    }
    const std::int64_t magnitude = real ? std::min(whole, kLimit) * 1000 + thousandths + (roundUp ? 1 : 0) : whole;
    // A negative number may be one larger in magnitude, which lets -2147483648 through.
    if (magnitude > (negative ? kLimit : kLimit - 1)) {
        file.SyntaxError(File::kNumberTooLarge);
        return false;
    }
    result = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

bool ReadScriptInteger(File& file, std::string_view token, std::int32_t& result)
{
    return Parse(file, token, false, result);
}

bool ReadScriptNumber(File& file, std::string_view token, std::int32_t& result)
{
    return Parse(file, token, true, result);
}

} // namespace engine
