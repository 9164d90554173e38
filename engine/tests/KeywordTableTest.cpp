#include "engine/core/KeywordTable.h"

#include "engine/core/File.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const char* const kWords[] = { "FONTS", "MOVIES", "SOUNDS", "MOVIES", nullptr };

TEST(KeywordTable, MatchesTokens)
{
    const KeywordTable table(kWords);
    struct Case {
        const char* token;
        int expected;
    };
    const Case cases[] = {
        { "MOVIES", 1 }, // the first of two equal keywords wins
        { "movies", 1 }, // keywords match without regard to case
        { "Sounds", 2 },
        { "{", KeywordTable::kOpenBrace },
        { "{FONTS", KeywordTable::kOpenBrace }, // a leading brace wins over the word
        { "}", KeywordTable::kCloseBrace },
        { "}X", KeywordTable::kCloseBrace },
        { "MOVIE", KeywordTable::kNoMatch }, // a prefix is not a match
        { "", KeywordTable::kNoMatch },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(table.Match(c.token), c.expected);
    }
}

TEST(KeywordTable, ReadRunsABlockToItsClosingBrace)
{
    test::TestPlatform env;
    env.folder.Write("block.txt", "{\n fonts one\n # sounds\n movies\n}\nsounds");
    File file;
    ASSERT_TRUE(file.Open(env.folder.Prefix().c_str(), "block.txt", File::kRead, false));
    const KeywordTable table(kWords);
    std::vector<int> seen;
    std::vector<std::string> tokens;
    int index = 0;
    while (table.Read(file, index)) {
        seen.push_back(index);
        tokens.push_back(TokenBuffer);
    }
    EXPECT_EQ(seen, (std::vector<int> { KeywordTable::kOpenBrace, 0, KeywordTable::kNoMatch, 1 }));
    EXPECT_EQ(tokens, (std::vector<std::string> { "{", "FONTS", "ONE", "MOVIES" }));
    EXPECT_EQ(index, KeywordTable::kCloseBrace);
    // The next read goes on after the brace, and the end of the file ends the loop.
    EXPECT_TRUE(table.Read(file, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(table.Read(file, index));
}

} // namespace
} // namespace engine
