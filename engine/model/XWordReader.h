#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The words of a text X file, as the engine's two X readers take them. Separators are white space,
// ";" and ","; `NextWord` also passes over "{" and "}", while `NextToken` hands them back. A word
// that begins with a double quote runs to the next one (the quotes are dropped); "#" or a
// backslash where a word would begin starts a comment to the end of the line. A word keeps at most
// 255 characters.
class XWordReader {
public:
    static constexpr std::size_t kMaxWord = 255;
    static constexpr const char* kCannotOpen = "Error: cant open X file '%s'";
    static constexpr const char* kNotXof = "Error:  X file header is not xof '%s'";
    static constexpr const char* kNotAscii = "Error: X file not ASCII '%s'";
    static constexpr const char* kMagic = "xof";
    static constexpr const char* kTextFormat = "0302txt";

    // Reads the whole file at `path`; false when it cannot be opened.
    bool Open(const std::string& path);
    // For tests and fuzzing: the text itself.
    void SetText(std::string text);

    // False at the end of the file; the word is in `Word()` until the next call.
    bool NextWord();
    // As NextWord, but "{" and "}" come back as words of their own; a word that begins with "{"
    // runs up to a "}" (kept) or a separator, so that "{Name}" is one word.
    bool NextToken();
    // Up to the next "{" and then to its matching "}".
    void SkipBlock();
    // Up to and past the next occurrence of the character.
    void SkipTo(char c);
    // Back to the start of the text.
    void Rewind() { position_ = 0; }
    bool AtEnd() const { return position_ >= text_.size(); }
    std::size_t Position() const { return position_; }
    void Seek(std::size_t position) { position_ = std::min(position, text_.size()); }

    const std::string& Word() const { return word_; }
    // The next number: the word read as a float (0 when it is none or at the end of the file).
    float NextFloat();
    // The next word read as a whole number; 0 when it is none, negative numbers stay negative.
    long NextInteger();

private:
    bool Next(bool braces);
    void SkipComment();

    std::string text_;
    std::size_t position_ = 0;
    std::string word_;
};

} // namespace engine
