/*
 * Reads a message from one line of text, trying the form with numbers first and then the one that
 * ends in a word. LineScanner moves along the line field by field, and ParseLine gathers the
 * fields in locals, so the record changes only once a whole form has matched.
 */
#include "engine/script/MessageRecord.h"

#include "engine/core/File.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Fields scanned from a line one by one, as a scanf of "%d" and "%s" fields does: a number is
// read up to its first non-digit, a word up to the next blank.
class LineScanner {
public:
    explicit LineScanner(const std::string& line)
        : line_(line)
    {
    }

    // On failure only blanks have been passed and out is untouched. "-5" gives 0xFFFFFFFB.
    bool Int(std::uint32_t& out)
    {
        SkipBlanks();
        std::size_t i = pos_;
        const bool negative = i < line_.size() && line_[i] == '-';
        if (i < line_.size() && (line_[i] == '-' || line_[i] == '+'))
            ++i;
        const std::size_t digits = i;
        std::int64_t value = 0;
        // Stopping at 2147483648 keeps a long run of digits from overflowing. A negative number
        // may use that magnitude in full; a positive one is cut to 2147483647 below.
        for (; i < line_.size() && std::isdigit(static_cast<unsigned char>(line_[i])); ++i)
            value = std::min<std::int64_t>(value * 10 + (line_[i] - '0'), INT32_MAX + std::int64_t { 1 });
        if (i == digits)
            return false;
        pos_ = i;
        const std::int64_t clamped
            = std::min<std::int64_t>(value, negative ? INT32_MAX + std::int64_t { 1 } : INT32_MAX);
        out = static_cast<std::uint32_t>(negative ? -clamped : clamped);
        return true;
    }

    bool Word(std::string& out)
    {
        SkipBlanks();
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !std::isspace(static_cast<unsigned char>(line_[pos_])))
            ++pos_;
        if (pos_ == start)
            return false;
        // A long word is cut to 31 characters, but pos_ is already past all of it, so the rest is
        // not read as the next field.
        out = line_.substr(start, std::min(pos_ - start, MessageRecord::kMaxText));
        return true;
    }

private:
    void SkipBlanks()
    {
        while (pos_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[pos_])))
            ++pos_;
    }

    // Only a reference: the line must outlive the scanner.
    const std::string& line_;
    std::size_t pos_ = 0;
};

} // namespace

bool MessageRecord::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Number::IsKindOf(id);
}

ClassId MessageRecord::GetClassId() const
{
    return kClassId;
}

void MessageRecord::ParseText(File& file)
{
    std::string line;
    if (file.ReadLine(line, kMaxLine + 1, true))
        ParseLine(line);
}

void MessageRecord::Load(BinaryFile&) { }

void MessageRecord::Save(BinaryFile&) { }

bool MessageRecord::ParseLine(const std::string& line)
{
    std::uint32_t number = 0, first = 0, second = 0, third = 0;
    std::string target, name, word;
    LineScanner numbers(line);
    if (numbers.Int(number) && numbers.Word(target) && numbers.Word(name) && numbers.Int(first)
        && numbers.Int(second)) {
        // Without a third number, value3 keeps its earlier value.
        const bool hasThird = numbers.Int(third);
        SetValue(number);
        targetName = target;
        secondName = name;
        value1 = first;
        value2 = second;
        if (hasThird)
            value3 = third;
        return true;
    }
    // Starts again at the beginning of the line, as the first scan has used up fields. "5 a b 1
    // hello" gets here, while "5 a b 1 2x" has already matched above with value2 = 2.
    LineScanner words(line);
    if (words.Int(number) && words.Word(target) && words.Word(name) && words.Int(first) && words.Word(word)) {
        SetValue(number);
        targetName = target;
        secondName = name;
        value1 = first;
        text = word;
        return true;
    }
    return false;
}

} // namespace engine
