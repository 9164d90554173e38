/*
 * Reads a file's next token into the shared TokenBuffer and turns it into the index of the
 * matching word, with fixed indices for braces. Each Read overwrites the buffer, so its text must
 * be used before the next.
 */
#include "engine/core/KeywordTable.h"

#include "engine/core/File.h"
#include "engine/core/GlobalState.h"
#include "platform/text/AsciiCase.h"

namespace engine {

std::string TokenBuffer;

namespace {
[[maybe_unused]] const bool kKeywordTableRegistered = globals::RegisterValue("TokenBuffer", TokenBuffer);
} // namespace

int KeywordTable::Match(std::string_view token) const
{
    if (!token.empty() && token.front() == '{')
        return kOpenBrace;
    if (!token.empty() && token.front() == '}')
        return kCloseBrace;
    // The bound keeps a word's index from ever equalling kCloseBrace.
    for (int i = 0; words_ && words_[i] && i < kCloseBrace; ++i) {
        if (platform::EqualsIgnoreCase(words_[i], token))
            return i;
    }
    return kNoMatch;
}

bool KeywordTable::Read(File& file, int& index) const
{
    if (!file.ReadToken(TokenBuffer, true)) {
        index = kNoMatch;
        return false;
    }
    index = Match(TokenBuffer);
    // An unknown word still answers true, with kNoMatch as its index.
    return index != kCloseBrace;
}

} // namespace engine
