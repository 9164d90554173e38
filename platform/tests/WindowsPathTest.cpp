/*
 * Checks how Windows-style paths are mapped onto a case-sensitive file tree and how wildcard
 * patterns match names. The fixture builds a small mixed-case tree in a temporary folder, and a
 * table of cases compares resolved paths with the spelling on disk. Drive letters and wildcards
 * are tested without the fixture.
 */
#include "platform/fs/WindowsPath.h"

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class TempTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root_ / "Art" / "lowres");
        std::ofstream(root_ / "Art" / "lowres" / "exit.BMP") << "x";
    }
    std::string Root() const { return root_.string(); }
    testsupport::TempFolder folder_;
    // Refers into folder_, so folder_ has to stay declared first: members are initialised in
    // declaration order.
    const std::filesystem::path& root_ = folder_.Path();
};

TEST_F(TempTree, ResolvesEveryComponentWithoutRegardToCase)
{
    struct Case {
        std::string windowsName;
        std::string expected;
    };
    const Case cases[] = {
        { Root() + "\\ART\\LOWRES\\EXIT.bmp", Root() + "/Art/lowres/exit.BMP" },
        { Root() + "/art/Lowres/Exit.Bmp", Root() + "/Art/lowres/exit.BMP" },
        { Root() + "\\ART\\new.bmp", Root() + "/Art/new.bmp" }, // missing file keeps its spelling
        { Root() + "\\MISSING\\Sub\\f.txt", Root() + "/MISSING/Sub/f.txt" },
        { Root() + "\\art\\", Root() + "/Art/" }, // a trailing separator stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowsName);
        EXPECT_EQ(platform::fs::ResolvePath(c.windowsName), c.expected);
    }
}

TEST(WindowsPath, DropsDriveLetters)
{
    // Relies on the root holding no such folder: only the drive letter goes and the separators
    // turn, while the spelling stays.
    EXPECT_EQ(platform::fs::ResolvePath("C:\\nowhere_at_all\\x"), "/nowhere_at_all/x");
}

TEST(WindowsPath, MatchesWildcards)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern has to cover the whole name, so maze1.zkmx fails on its last letter, and ? takes
    // exactly one character, so mze.zkm fails.
    const Case cases[] = {
        { "*.zkm", "maze1.ZKM", true },
        { "*.zkm", "maze1.zkmx", false },
        { "*.*", "README", true }, // "*.*" matches names without a dot, as on Windows
        { "m?ze*.zkm", "MAZE12.zkm", true },
        { "m?ze*.zkm", "mze.zkm", false },
        { "a*b*c", "aXXbYYc", true },
        { "a*b*c", "aXXbYY", false },
        { "", "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(platform::fs::WildcardMatch(c.pattern, c.name), c.matches);
    }
}

} // namespace
