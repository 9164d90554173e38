#pragma once

#include <string>
#include <string_view>

namespace engine {

class File;

// The last token read through KeywordTable::Read; a reader that needs the text after a keyword
// takes it from here before its next read.
extern std::string TokenBuffer;

// A null-terminated table of upper-case keywords that turns a token into its index.
class KeywordTable {
public:
    static constexpr int kOpenBrace = 254;
    static constexpr int kCloseBrace = 253;
    static constexpr int kNoMatch = 255;

    explicit KeywordTable(const char* const* words)
        : words_(words)
    {
    }

    // The index of the first keyword equal to the token without regard to case; kOpenBrace for a
    // token that starts with "{", kCloseBrace for one that starts with "}", kNoMatch for none.
    int Match(std::string_view token) const;
    // Reads a token into TokenBuffer (comments skipped) and matches it. False when no token could
    // be read or it closed the block, so a block loop ends at its "}" or the end of the file.
    bool Read(File& file, int& index) const;

private:
    const char* const* words_;
};

} // namespace engine
