/*
 * Reads small text files through the tokenising, line and number readers and checks values,
 * leftovers and error messages. Each test writes its text to a file, opens it and calls the
 * readers in turn on one shared read position, so each call starts where the last one stopped.
 * Failed number reads leave the caller's variable alone and record a syntax error, which is kept
 * apart from the file's own error state.
 */
#include "engine/core/File.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Opens a text file made of the given bytes.
class FileTextTest : public ::testing::Test {
protected:
    // Writes over the same file and replaces the File object, so a reference from an earlier call
    // is dead after the next one.
    File& Open(const std::string& text)
    {
        env.folder.Write("text.txt", text);
        file = std::make_unique<File>();
        EXPECT_TRUE(file->Open(env.folder.Prefix().c_str(), "text.txt", File::kRead, false));
        return *file;
    }

    // Declared before the file, so the file is destroyed while the platform still exists.
    test::TestPlatform env;
    std::unique_ptr<File> file;
};

// A run of 40 letters is not shortened but split: 31 in one token and the other 9 in the next. A #
// starts a comment only at the beginning of a token, so "last#kept" stays whole. The line count
// grows with each line feed read, two here.
TEST_F(FileTextTest, TokensAreUpperCasedAndCutAt31)
{
    const std::string longRun(40, 'a');
    File& f = Open("  font\tName\r\n" + longRun + " #comment here\nlast#kept");
    std::string token;
    std::vector<std::string> tokens;
    while (f.ReadToken(token, true))
        tokens.push_back(token);
    const std::vector<std::string> expected
        = { "FONT", "NAME", std::string(31, 'A'), std::string(9, 'A'), "LAST#KEPT" };
    EXPECT_EQ(tokens, expected);
    EXPECT_EQ(f.LineCount(), 2u);
}

TEST_F(FileTextTest, CommentsAreTokensWhenNotSkipped)
{
    File& f = Open("#a b");
    std::string token;
    ASSERT_TRUE(f.ReadToken(token, false));
    EXPECT_EQ(token, "#A");
}

// Blanks at both ends, the carriage return, empty lines and lines that begin with # disappear. A #
// after other text is part of the line.
TEST_F(FileTextTest, LinesFoldBlanksAndSkipComments)
{
    File& f = Open("  \tA   B\r\n\n   # comment A\n  x # not a comment  \r\nlast");
    std::string line;
    std::vector<std::string> lines;
    while (f.ReadLine(line, 256, true))
        lines.push_back(line);
    const std::vector<std::string> expected = { "A B", "x # not a comment", "last" };
    EXPECT_EQ(lines, expected);
}

TEST_F(FileTextTest, LongLinesGoOnInTheNextCall)
{
    File& f = Open("abcdefgh\n");
    std::string line;
    // The size includes room for a terminator, so 6 gives five characters. The rest, "fgh", is
    // read by the next call, and the line feed after it does not produce an empty line.
    ASSERT_TRUE(f.ReadLine(line, 6, true));
    EXPECT_EQ(line, "abcde");
    ASSERT_TRUE(f.ReadLine(line, 6, true));
    EXPECT_EQ(line, "fgh");
    EXPECT_FALSE(f.ReadLine(line, 6, true));
}

// Blanks inside a token stay, and those around it go. A field of blanks is still a successful read
// with an empty token, so the result and not the text tells when the file has ended.
TEST_F(FileTextTest, TokensUntilADelimiter)
{
    File& f = Open("name one, ,x");
    std::string token;
    ASSERT_TRUE(f.ReadTokenUntil(token, ',', true));
    EXPECT_EQ(token, "NAME ONE");
    ASSERT_TRUE(f.ReadTokenUntil(token, ',', true));
    EXPECT_EQ(token, "");
    ASSERT_TRUE(f.ReadTokenUntil(token, ',', true));
    EXPECT_EQ(token, "X");
    EXPECT_FALSE(f.ReadTokenUntil(token, ',', true));
}

TEST_F(FileTextTest, Numbers)
{
    struct Case {
        const char* text;
        bool ok;
        float value;
        const char* error;
    };
    const Case floats[] = {
        { "-2.5", true, -2.5f, "" },
        { "+3", true, 3.0f, "" },
        { ".5", true, 0.5f, "" },
        { "  7.25\n", true, 7.25f, "" },
        { "1.2.5", true, 1.25f, "" }, // further points change nothing
        { "abc", false, 0.0f, File::kExpectedNumber },
        { "", false, 0.0f, File::kExpectedNumber },
    };
    for (const Case& c : floats) {
        SCOPED_TRACE(c.text);
        File& f = Open(c.text);
        // A value no case expects, which shows that a failed read does not write to it.
        float value = 99.0f;
        EXPECT_EQ(f.ReadFloat(value), c.ok);
        // Exact comparison works because these numbers, such as 7.25 and 1.25, have exact binary
        // forms.
        EXPECT_EQ(value, c.ok ? c.value : 99.0f);
        EXPECT_EQ(f.HasSyntaxError(), !c.ok);
        EXPECT_EQ(f.LastSyntaxError(), c.error);
    }
    // The character that ended the number is left unread.
    File& f = Open("abc");
    float value = 0.0f;
    EXPECT_FALSE(f.ReadFloat(value));
    char c = 0;
    ASSERT_TRUE(f.ReadChar(c));
    EXPECT_EQ(c, 'a');
}

TEST_F(FileTextTest, IntegerLimits)
{
    struct Case {
        const char* text;
        bool wide;
        bool ok;
        std::uint32_t value;
    };
    // Each width is tried at its largest value and one above: 65535 and 65536, 4294967295 and
    // 4294967296. The last would wrap to 0 if the overflow were not noticed. A minus sign is
    // refused, and a failure leaves the starting 7.
    const Case cases[] = {
        { "65535", false, true, 65535 }, { "65536", false, false, 7 }, { "4294967295", true, true, 4294967295u },
        { "4294967296", true, false, 7 }, { "99999999999999999999999", true, false, 7 }, { "-1", true, false, 7 },
        { "42", true, true, 42 }, // at the very end of the file, without a line feed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        File& f = Open(c.text);
        if (c.wide) {
            std::uint32_t value = 7;
            EXPECT_EQ(f.ReadU32(value), c.ok);
            EXPECT_EQ(value, c.value);
        } else {
            std::uint16_t value = 7;
            EXPECT_EQ(f.ReadU16(value), c.ok);
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(f.HasSyntaxError(), !c.ok);
    }
    File& f = Open("65536");
    std::uint16_t value = 0;
    f.ReadU16(value);
    EXPECT_EQ(f.LastSyntaxError(), File::kNumberTooLarge);
}

// The word is compared with an upper-cased token, so "begin" in the file satisfies "BEGIN".
TEST_F(FileTextTest, ExpectReportsTheMissingWord)
{
    File& f = Open("begin other");
    EXPECT_TRUE(f.Expect("BEGIN"));
    EXPECT_FALSE(f.HasSyntaxError());
    EXPECT_FALSE(f.Expect("END"));
    EXPECT_EQ(f.LastSyntaxError(), "Missing \"END\".");
}

// The readers differ in what they leave behind: ReadToken empties its string, while ReadU32 keeps
// the old number. No syntax error is added to the error already set.
TEST_F(FileTextTest, NothingIsReadWhileAnErrorIsSet)
{
    File& f = Open("TOKEN 12 line");
    f.SetError(kErrorUnspecified);
    std::string text = "x";
    EXPECT_FALSE(f.ReadToken(text, true));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(f.ReadLine(text, 64, true));
    std::uint32_t value = 5;
    EXPECT_FALSE(f.ReadU32(value));
    EXPECT_EQ(value, 5u);
    EXPECT_FALSE(f.HasSyntaxError());
}

} // namespace
} // namespace engine
