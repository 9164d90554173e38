/*
 * Cuts a text held whole in memory into words, with one position that the word, number and skip
 * calls share and move forward. NextWord and NextToken both go through Next and differ only in how
 * it treats braces; the number calls convert what NextWord finds. A loop that runs to a count read
 * from the file must also test AtEnd, because the number calls give 0 at the end instead of
 * failing.
 */
#include "engine/model/XWordReader.h"

#include "platform/fs/FileHandle.h"
#include "platform/text/AsciiClass.h"

#include <cstdlib>

namespace engine {

bool XWordReader::Open(const std::string& path)
{
    platform::fs::FileHandle file;
    if (file.Open(path, platform::fs::FileHandle::kGenericRead, platform::fs::FileHandle::Disposition::OpenExisting)
        != 0)
        return false;
    std::string text;
    char block[16384];
    for (;;) {
        std::size_t got = 0;
        if (file.Read(block, sizeof block, got) != 0 || got == 0)
            break;
        text.append(block, got);
    }
    SetText(std::move(text));
    return true;
}

void XWordReader::SetText(std::string text)
{
    text_ = std::move(text);
    position_ = 0;
    word_.clear();
}

// Stops on the line feed and does not consume it.
void XWordReader::SkipComment()
{
    while (position_ < text_.size() && text_[position_] != '\n')
        ++position_;
}

bool XWordReader::Next(bool braces)
{
    word_.clear();
    for (;;) {
        if (position_ >= text_.size())
            return false;
        const char c = text_[position_];
        if (platform::IsAsciiBlank(c) || c == ';' || c == ',' || (!braces && (c == '{' || c == '}'))) {
            ++position_;
            continue;
        }
        // Tested only where a word would begin, so "a#b" is one word.
        if (c == '#' || c == '\\') {
            SkipComment();
            continue;
        }
        break;
    }
    const char first = text_[position_];
    // Quoted text may hold separators and braces, and an empty pair of quotes gives an empty word
    // with true. Characters past kMaxWord are consumed but not kept.
    if (first == '"') {
        ++position_;
        while (position_ < text_.size() && text_[position_] != '"') {
            if (word_.size() < kMaxWord)
                word_ += text_[position_];
            ++position_;
        }
        if (position_ < text_.size())
            ++position_;
        return true;
    }
    if (braces && first == '}') {
        ++position_;
        word_ = "}";
        return true;
    }
    // "{Name}" comes back whole, while "{ Name }" comes back as "{", "Name" and "}".
    if (braces && first == '{') {
        word_ = "{";
        ++position_;
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (platform::IsAsciiBlank(c) || c == ';' || c == ',' || c == '{')
                break;
            ++position_;
            if (word_.size() < kMaxWord)
                word_ += c;
            if (c == '}')
                break;
        }
        return true;
    }
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c == '{' || c == '}') {
            // A brace that ends a word is itself a word for the token reader.
            if (!braces)
                ++position_;
            break;
        }
        ++position_;
        if (platform::IsAsciiBlank(c) || c == ';' || c == ',')
            break;
        if (word_.size() < kMaxWord)
            word_ += c;
    }
    return true;
}

bool XWordReader::NextWord()
{
    return Next(false);
}

bool XWordReader::NextToken()
{
    return Next(true);
}

void XWordReader::SkipBlock()
{
    SkipTo('{');
    // SkipTo has consumed the opening brace, so the count starts at 1: "{a{b}c}" goes 1, 2, 1, 0.
    int depth = 1;
    while (depth > 0 && position_ < text_.size()) {
        const char c = text_[position_++];
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        else if (c == '"') {
            // Braces inside quotes do not count.
            while (position_ < text_.size() && text_[position_] != '"')
                ++position_;
            if (position_ < text_.size())
                ++position_;
        }
    }
}

void XWordReader::SkipTo(char wanted)
{
    while (position_ < text_.size())
        if (text_[position_++] == wanted)
            return;
}

float XWordReader::NextFloat()
{
    if (!NextWord())
        return 0.0f;
    return std::strtof(word_.c_str(), nullptr);
}

long XWordReader::NextInteger()
{
    if (!NextWord())
        return 0;
    // Base 10 is fixed, so "0012" is 12 and not octal.
    return std::strtol(word_.c_str(), nullptr, 10);
}

} // namespace engine
