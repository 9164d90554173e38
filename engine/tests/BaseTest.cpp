/*
 * Drives the error word of Base and File from setting it to the box the user sees. A fixture
 * writes small message files into a temporary DATA folder, so lookups by code or facility have
 * known answers. The test platform's message box records what is shown and takes its answers from
 * a queue, which has to be filled before a box that offers a choice. Where the program would end,
 * the platform throws ProcessExited, so fatal paths can be caught and examined.
 */
#include "engine/core/Base.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"
#include "engine/core/MessageFile.h"
#include "engine/testing/TestPlatform.h"
#include "platform/WinError.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

TEST(Base, FirstErrorWins)
{
    Base object;
    EXPECT_EQ(object.SetError(0xE0070001), 0xE0070001u);
    // A later SetError returns the word already stored, not its argument, so the caller sees the
    // root cause.
    EXPECT_EQ(object.SetError(0x80004005), 0xE0070001u);
    EXPECT_EQ(object.GetError(), 0xE0070001u);

    Base clean;
    // Setting 0 is no error, yet GetError on such an object answers kErrorUnspecified, so a
    // nonzero GetError does not prove that something failed.
    EXPECT_EQ(clean.SetError(0), 0u);
    EXPECT_EQ(clean.GetError(), kErrorUnspecified);
}

// Message files in a temporary DATA folder.
class ErrorTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The entry has an 0x prefix while those in the next file have none; the lookup must
        // accept both spellings.
        env.folder.Write("DATA/KaAppErr.txt", "# application errors\n0xE0280001 The maze file is damaged.\n");
        // The entries cover the parser's cases: a commented-out code ahead of the real one, runs
        // of blanks and a tab, both line endings, and a text that starts on the line after its
        // code.
        env.folder.Write("DATA/KaLibErr.txt",
            "# engine errors\n"
            "# E0070003 commented out\n"
            "E0070003   Cannot   read\tthe file.\r\n"
            "E0010001\n"
            "  Continued on the next line.\n"
            "00000002 From the file, not the system.\n"
            "E0000000 Progress at 100%s %n%n\n");
        // Keys are the upper 16 bits of a code without the top two: E0070003 gives E007, and from
        // that 2007, "File".
        env.folder.Write("DATA/KaLibFac.txt", "2007 File\r\n2001 Application\r\n");
        env.folder.Write("DATA/KaAppFac.txt", "2028 Maze\n");
    }

    // The fixture is built anew for each test, so a test may delete message files without
    // disturbing the others.
    test::TestPlatform env;
};

TEST_F(ErrorTextTest, LooksCodesUp)
{
    struct Case {
        ErrorCode code;
        std::string text;
    };
    // Codes found in no file split in two: 3 gets the system's text, while E0070001 and 1234 get
    // the fallback line with the code padded to eight hex digits. Each text ends in a line break,
    // whichever source it came from.
    const Case cases[] = {
        { 0xE0280001, "The maze file is damaged.\r\n" }, { 0xE0070003, "Cannot read the file.\r\n" }, // blanks folded
        { 0xE0010001, "Continued on the next line.\r\n" },
        { 2, "From the file, not the system.\r\n" }, // the files come first even for Windows codes
        { 0xE0070001, "Unknown error code E0070001\r\n" }, { 3, platform::winerror::MessageText(3) },
        { 0x00001234, "Unknown error code 00001234\r\n" }, // a Windows code the system has no text for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Base::GetErrorText(c.code), c.text);
    }
}

TEST_F(ErrorTextTest, WithoutMessageFilesTheFallbacksStand)
{
    // A missing text file counts as a file without entries: the lookup goes on to the system text
    // or the fallback line and does not end the program.
    std::filesystem::remove(env.folder.Path() / "DATA" / "KaLibErr.txt");
    std::filesystem::remove(env.folder.Path() / "DATA" / "KaAppErr.txt");
    EXPECT_EQ(Base::GetErrorText(0xE0070003), "Unknown error code E0070003\r\n");
    EXPECT_EQ(Base::GetErrorText(2), platform::winerror::MessageText(2));
    // Without this check the line above would also pass if both sides were empty.
    EXPECT_NE(Base::GetErrorText(2), "");
}

TEST_F(ErrorTextTest, FacilityNames)
{
    EXPECT_EQ(GetFacilityName(0x2007), "File");
    EXPECT_EQ(GetFacilityName(0x2028), "Maze"); // from the application's file
    // A facility without a name is shown as its number in four hex digits, padded with zeros as in
    // 000A.
    EXPECT_EQ(GetFacilityName(0x2099), "2099");
    EXPECT_EQ(GetFacilityName(0xA), "000A");
}

TEST_F(ErrorTextTest, MissingFacilityFileIsFatal)
{
    std::filesystem::remove(env.folder.Path() / "DATA" / "KaLibFac.txt");
    try {
        GetFacilityName(0x2007);
        // Reached only if the call returns, which it must not do without the engine's facility
        // file.
        FAIL() << "the program went on";
    } catch (const test::ProcessExited& exited) {
        EXPECT_NE(exited.status, 0);
    }
    // The recorded boxes belong to the fixture and outlive the exception. The count is asserted
    // first because indexing an empty list would be undefined.
    ASSERT_EQ(env.messageBox->shown.size(), 1u);
    EXPECT_EQ(env.messageBox->shown[0].text, "Unable to read from the message file KaLibFac.txt.\r\n");
}

TEST_F(ErrorTextTest, ShowErrorNamesFacilityAndText)
{
    Base clean;
    // Without an error ShowError returns 0 at once and takes no answer from the queue, which is
    // still empty here.
    EXPECT_EQ(clean.ShowError(ErrorBox::kStop, ErrorBox::kRetryCancel), 0);
    EXPECT_TRUE(env.messageBox->shown.empty());

    Base object;
    object.SetError(0xE0070003);
    env.messageBox->answers = { MessageAnswer::Retry };
    EXPECT_EQ(object.ShowError(ErrorBox::kStop, ErrorBox::kRetryCancel), ErrorBox::kAnswerGoOn);
    ASSERT_EQ(env.messageBox->shown.size(), 1u);
    EXPECT_EQ(env.messageBox->shown[0].title, "Test");
    EXPECT_EQ(env.messageBox->shown[0].buttons, MessageButtons::RetryCancel);
    // Three parts are joined: a sentence with the facility name, the text from the message file,
    // and a closing tip.
    EXPECT_EQ(env.messageBox->shown[0].text,
        "The following File error has occurred:\r\n\r\nCannot read the file.\r\n\r\n"
        "Please consult the manual for trouble-shooting tips.");
    EXPECT_EQ(object.GetError(), 0xE0070003u); // the word stays set
}

TEST_F(ErrorTextTest, MessageTextIsShownAsText)
{
    try {
        // The text shown is the E0000000 entry. Its %s and %n must come through unchanged, so
        // message text may not be used as a format string, where %n would write through an
        // argument that does not exist.
        ShowErrorCode(kErrorUnspecified);
        FAIL() << "an OK-only stop box went on";
    } catch (const test::ProcessExited& exited) {
        EXPECT_NE(exited.status, 0);
    }
    ASSERT_EQ(env.messageBox->shown.size(), 1u);
    EXPECT_EQ(env.messageBox->shown[0].text, "Progress at 100%s %n%n\r\n");
}

TEST_F(ErrorTextTest, FileShowErrorClearsTheWord)
{
    File file;
    EXPECT_FALSE(file.Open(env.folder.Prefix().c_str(), "missing.dat", File::kRead, false));
    EXPECT_EQ(file.GetError(), kErrorFileNotFound);
    char byte = 'x';
    // A read on a file that failed to open clears the destination, so the caller gets zeros and
    // not leftovers; the 'x' set before makes that visible.
    EXPECT_FALSE(file.Read(&byte, 1));
    EXPECT_EQ(byte, '\0');

    env.messageBox->answers = { MessageAnswer::Retry };
    EXPECT_EQ(file.ShowError(ErrorBox::kStop, ErrorBox::kRetryCancel), ErrorBox::kAnswerGoOn);
    // File drops the word once the error has been shown, whereas the plain Base object above keeps
    // it.
    EXPECT_FALSE(file.HasError());
    ASSERT_EQ(env.messageBox->shown.size(), 1u);
    const std::string& text = env.messageBox->shown[0].text;
    const std::string expected = "The following error occurred:\r\n\r\nUnknown error code E0070001\r\n\r\n"
                                 "File: missing.dat\r\nPath: "
        + env.folder.Path().string() + "\r\n";
    // Finding the text at position 0 means the box starts with it; whatever follows is left open.
    EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
}

// The box names the folder that holds the file, wherever the folder part of the name stands and
// whether it is relative to the current folder or not; never the current folder for another one.
TEST_F(ErrorTextTest, FileShowErrorNamesTheFolderOfTheFile)
{
    // Makes the MAZES folder exist, so that the case below fails on the missing file and not on a
    // missing folder.
    env.folder.Write("DATA/MAZES/keep", "");
    const testsupport::WorkingDirectoryGuard inside(env.folder.Path());
    const std::string root = env.folder.Path().string();
    // Folder and name are joined before the path is split again: "data\" with "MAZES\Level01.maz"
    // shows root/DATA/MAZES, in the spelling found on disk.
    const struct {
        std::string folder;
        std::string name;
        std::string shownPath;
    } cases[] = {
        { "DATA\\", "zatk.dat", root + "/DATA" },
        { "data\\", "MAZES\\Level01.maz", root + "/DATA/MAZES" },
        { root + "/DATA/", "missing.dat", root + "/DATA" },
        { "", "/nonexistent.maz", "/" },
        { "", "here.dat", root },
    };
    for (const auto& c : cases) {
        File file;
        EXPECT_FALSE(file.Open(c.folder.c_str(), c.name.c_str(), File::kRead, false));
        // The platform lives through the whole loop, so boxes of earlier cases must go before the
        // count is checked.
        env.messageBox->shown.clear();
        env.messageBox->answers = { MessageAnswer::Retry };
        file.ShowError(ErrorBox::kStop, ErrorBox::kRetryCancel);
        ASSERT_EQ(env.messageBox->shown.size(), 1u);
        // The line break after the path is part of the match; without it root/DATA would also be
        // found in root/DATA/MAZES.
        EXPECT_NE(env.messageBox->shown[0].text.find("\r\nPath: " + c.shownPath + "\r\n"), std::string::npos)
            << c.folder << c.name << ": " << env.messageBox->shown[0].text;
    }
}

} // namespace
} // namespace engine
