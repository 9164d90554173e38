/*
 * Tests opening, reading, writing, seeking, searching and moving files through Windows-style paths
 * and Windows error codes, on real files in a temporary folder. The fixture gives each test a
 * Saves folder, and Name turns a backslash path into one below the temporary root. Several tests
 * spell Saves or a file name in another case than the one on disk, so their successes also show
 * that case is ignored. Results come back as error codes, while counts, positions and sizes arrive
 * through reference arguments.
 */
#include "platform/fs/FileHandle.h"

#include "platform/WinError.h"
#include "platform/fs/FileFinder.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::fs::FileHandle;
namespace winerror = platform::winerror;

class FileHandleTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(root_ / "Saves"); }
    // Joins a real root, with its forward slashes, to a rest written with backslashes, so the code
    // under test receives both separators in one path.
    std::string Name(const std::string& rest) const { return root_.string() + "\\" + rest; }
    testsupport::TempFolder folder_;
    // Refers into folder_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const std::filesystem::path& root_ = folder_.Path();
};

TEST_F(FileHandleTest, ReportsWindowsErrorsForMissingFilesAndFolders)
{
    FileHandle file;
    // Only the last name is missing here, which gives "file not found"; in the next call a folder
    // on the way is missing, which gives "path not found".
    EXPECT_EQ(file.Open(Name("SAVES\\none.dat"), FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting),
        winerror::kFileNotFound);
    EXPECT_EQ(file.Open(Name("NOFOLDER\\none.dat"), FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting),
        winerror::kPathNotFound);
    EXPECT_EQ(file.Open(Name("SAVES"), FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting),
        winerror::kAccessDenied);
    // All three failures went through the same handle, and none of them may leave it open.
    EXPECT_FALSE(file.IsOpen());
}

// A pipe or a device in a file's place would hold the program in its open (a pipe until someone
// writes to it) or feed it without end: it is refused at once, as a folder is, for reading and for
// writing, and a plain file opened the same way reads and writes as before.
TEST_F(FileHandleTest, RefusesWhatIsNotAPlainFileWithoutWaiting)
{
    // Nothing ever opens the other end of this pipe, so an open that waited for a writer would
    // hang the test rather than fail it.
    ASSERT_EQ(mkfifo((root_ / "Saves" / "zatk.dat").c_str(), 0644), 0);
    const struct {
        std::string path;
        std::uint32_t access;
        FileHandle::Disposition disposition;
    } cases[] = {
        { Name("SAVES\\zatk.dat"), FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting },
        { Name("SAVES\\zatk.dat"), FileHandle::kGenericWrite, FileHandle::Disposition::CreateAlways },
        { Name("SAVES\\zatk.dat"), FileHandle::kGenericRead | FileHandle::kGenericWrite,
            FileHandle::Disposition::OpenAlways },
        { "/dev/zero", FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting },
        { Name("SAVES"), FileHandle::kGenericWrite, FileHandle::Disposition::CreateAlways },
    };
    for (const auto& c : cases) {
        // A new handle for each case, so that no state carries over from the one before.
        FileHandle file;
        EXPECT_EQ(file.Open(c.path, c.access, c.disposition), winerror::kAccessDenied) << c.path;
        EXPECT_FALSE(file.IsOpen()) << c.path;
    }
    FileHandle plain;
    ASSERT_EQ(plain.Open(Name("SAVES\\plain.dat"), FileHandle::kGenericWrite, FileHandle::Disposition::CreateAlways),
        winerror::kSuccess);
    std::size_t transferred = 0;
    ASSERT_EQ(plain.Write("abc", 3, transferred), winerror::kSuccess);
    // Closed before the same handle opens the file again, this time for reading.
    ASSERT_EQ(plain.Close(), winerror::kSuccess);
    char bytes[4] = {};
    ASSERT_EQ(plain.Open(Name("SAVES\\plain.dat"), FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting),
        winerror::kSuccess);
    // Asks for four bytes of a three-byte file: the short read still succeeds, and the text is
    // built from the count of 3.
    ASSERT_EQ(plain.Read(bytes, sizeof bytes, transferred), winerror::kSuccess);
    EXPECT_EQ(std::string(bytes, transferred), "abc");
}

TEST_F(FileHandleTest, WritesReadsSeeksAndStamps)
{
    FileHandle file;
    ASSERT_EQ(file.Open(Name("saves\\a.dat"), FileHandle::kGenericWrite, FileHandle::Disposition::CreateAlways),
        winerror::kSuccess);
    std::size_t moved = 0;
    ASSERT_EQ(file.Write("hello world", 11, moved), winerror::kSuccess);
    EXPECT_EQ(moved, 11u);
    std::uint32_t stamp = 0;
    ASSERT_EQ(file.LastWriteTime(stamp), winerror::kSuccess);
    // The top seven bits of the stamp count years from 1980, so 40 stands for 2020.
    EXPECT_GE(stamp >> 25, 40u); // a year after 2020
    EXPECT_EQ(file.Close(), winerror::kSuccess);

    ASSERT_EQ(file.Open(Name("SAVES\\A.DAT"), FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting),
        winerror::kSuccess);
    std::int64_t pos = 0;
    ASSERT_EQ(file.Seek(6, FileHandle::Origin::Begin, pos), winerror::kSuccess);
    char buf[16] = {};
    // From position 6 of 11 bytes only 5 are left, though 16 are asked for. The zeroed buffer ends
    // the text for the string comparison.
    ASSERT_EQ(file.Read(buf, sizeof buf, moved), winerror::kSuccess);
    EXPECT_EQ(moved, 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(file.Seek(-1, FileHandle::Origin::Begin, pos), winerror::kNegativeSeek);
    std::int64_t size = 0;
    ASSERT_EQ(file.Size(size), winerror::kSuccess);
    EXPECT_EQ(size, 11);
}

TEST_F(FileHandleTest, CreateNewRefusesAnExistingFile)
{
    FileHandle file;
    ASSERT_EQ(file.Open(Name("Saves\\b.dat"), FileHandle::kGenericWrite, FileHandle::Disposition::CreateNew),
        winerror::kSuccess);
    // Closed first, so the refusal below comes from the file being there and not from a handle
    // still holding it.
    file.Close();
    EXPECT_EQ(file.Open(Name("Saves\\b.dat"), FileHandle::kGenericWrite, FileHandle::Disposition::CreateNew),
        winerror::kFileExists);
}

TEST_F(FileHandleTest, FindsFilesByPatternInNameOrder)
{
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the search starts. They are made with b before A, which lets the check tell
    // name order from creation order.
    for (const char* n : { "b.zkm", "A.ZKM", "c.txt" })
        std::ofstream(root_ / "Saves" / n) << n;
    platform::fs::FileFinder finder;
    platform::fs::FoundFile found;
    std::vector<std::string> names;
    for (auto r = finder.FindFirst(Name("SAVES\\*.zkm"), found); r == winerror::kSuccess; r = finder.FindNext(found))
        names.push_back(found.name);
    EXPECT_EQ(names, (std::vector<std::string> { "A.ZKM", "b.zkm" }));
    // The loop has already met the end once; asking again must give the same answer.
    EXPECT_EQ(finder.FindNext(found), winerror::kNoMoreFiles);
    EXPECT_EQ(finder.FindFirst(Name("SAVES\\*.none"), found), winerror::kFileNotFound);
    EXPECT_EQ(finder.FindFirst(Name("NOWHERE\\*.*"), found), winerror::kPathNotFound);
}

TEST_F(FileHandleTest, MoveReplacesTheTarget)
{
    std::ofstream(root_ / "Saves" / "new.tmp") << "new";
    std::ofstream(root_ / "Saves" / "game.sav") << "old";
    // The target exists as game.sav but is named in capitals. Reading "new" back from game.sav
    // shows that the move replaced that file and did not put a second one, GAME.SAV, beside it.
    ASSERT_EQ(platform::fs::MoveFile(Name("SAVES\\new.tmp"), Name("SAVES\\GAME.SAV")), winerror::kSuccess);
    std::ifstream in(root_ / "Saves" / "game.sav");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(platform::fs::FileExists(Name("SAVES\\new.tmp")));
}

} // namespace
