/*
 * Checks the aggregate archive functions against archives built in memory, written to a temporary
 * folder and opened from there. A test opens the archive with a fixed number of handles, takes a
 * handle for a sub-file, reads through it, and ends with AggFileTerm. Errors are read in two
 * places: from the aggregate's own errorText while there is one, and from AggLastError when
 * opening failed or a null aggregate was passed.
 */
#include "video/aggregate/AggregateFile.h"

#include "AggregateWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <numeric>

namespace video {
namespace {

using test::AggregateEntry;
using test::BuildAggregate;
using test::WriteBytes;

// Values wrap after 255, so data longer than 256 bytes repeats; the start value tells one
// sub-file's bytes from another's.
std::vector<std::uint8_t> Counting(std::size_t size, std::uint8_t start)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

class AggregateFileTest : public ::testing::Test {
protected:
    // Writes the archive and opens it with room for `handles` sub-files open at once. A second
    // call in the same test overwrites the same file.
    AggregateFile* Open(const std::vector<std::uint8_t>& bytes, int handles = 1)
    {
        WriteBytes(path_, bytes);
        return AggFileInit(path_, handles);
    }
    testsupport::TempFolder folder_;
    // Must stay below folder_, since members are initialised in declaration order and this one
    // asks the folder for its path.
    std::string path_ = folder_.File("clips.agg");
};

TEST_F(AggregateFileTest, ReadsAreCutAtTheEndOfTheSubFile)
{
    const auto data = Counting(1200, 7);
    // The sub-file under test is the second one, so a read that ignored the descriptor's offset
    // would return the wrong bytes.
    AggregateFile* aggregate = Open(BuildAggregate({ { Counting(10, 0), "" }, { data, "" } }));
    ASSERT_NE(aggregate, nullptr);
    AggregateHandle* handle = AggFileOpen(aggregate, 1);
    ASSERT_NE(handle, nullptr);
    std::vector<std::uint8_t> buffer(900);
    EXPECT_EQ(AggFileRead(handle, buffer.data(), 900), 900);
    // 900 of the 1200 bytes are gone, so a request for 700 yields the remaining 300; the next read
    // answers 0 for the end, while -1 is kept for errors.
    EXPECT_EQ(AggFileRead(handle, buffer.data(), 700), 300);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 300, data.begin() + 900));
    EXPECT_EQ(AggFileRead(handle, buffer.data(), 700), 0);
    EXPECT_EQ(AggFileRead(handle, buffer.data(), -1), -1);
    EXPECT_EQ(aggregate->errorText, "Invalid size: -1 /AggFileRead");
    EXPECT_EQ(AggFileClose(handle), 1);
    // The handle's memory belongs to the aggregate, so a closed handle can still be passed in and
    // is refused with an error until AggFileTerm.
    EXPECT_EQ(AggFileClose(handle), 0);
    EXPECT_EQ(aggregate->errorText, "File isn't open! /AggFileClose");
    EXPECT_EQ(AggFileRead(handle, buffer.data(), 1), -1);
    AggFileTerm(aggregate);
}

TEST_F(AggregateFileTest, InterleavedHandlesEachGetTheirOwnData)
{
    const auto first = Counting(64, 0);
    const auto second = Counting(64, 100);
    AggregateFile* aggregate = Open(BuildAggregate({ { first, "" }, { second, "" } }), 2);
    ASSERT_NE(aggregate, nullptr);
    AggregateHandle* a = AggFileOpen(aggregate, 0);
    AggregateHandle* b = AggFileOpen(aggregate, 1);
    ASSERT_TRUE(a && b);
    // Alternating reads of 16 bytes make each handle resume at its own position after the other
    // one has read elsewhere in the same archive.
    for (std::size_t at = 0; at < 64; at += 16) {
        std::uint8_t chunk[16];
        ASSERT_EQ(AggFileRead(a, chunk, 16), 16);
        EXPECT_TRUE(std::equal(chunk, chunk + 16, first.begin() + static_cast<long>(at)));
        ASSERT_EQ(AggFileRead(b, chunk, 16), 16);
        EXPECT_TRUE(std::equal(chunk, chunk + 16, second.begin() + static_cast<long>(at)));
    }
    AggFileTerm(aggregate);
}

TEST_F(AggregateFileTest, OpenRefusesBadNumbersAndRunsOutOfHandles)
{
    AggregateFile* aggregate = Open(BuildAggregate({ { Counting(4, 0), "" }, { Counting(4, 0), "" } }));
    ASSERT_NE(aggregate, nullptr);
    // With two sub-files the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(AggFileOpen(aggregate, 2), nullptr);
    EXPECT_EQ(aggregate->errorText, "Invalid file index: 2! /AggFileOpen");
    EXPECT_EQ(AggFileOpen(aggregate, -1), nullptr);
    AggregateHandle* handle = AggFileOpen(aggregate, 0);
    ASSERT_NE(handle, nullptr);
    // Index 1 is valid here; the open fails because the single handle is taken, and succeeds below
    // once that handle is closed.
    EXPECT_EQ(AggFileOpen(aggregate, 1), nullptr);
    EXPECT_EQ(aggregate->errorText, "Error: out of handles! /AggFileOpen");
    EXPECT_EQ(AggFileClose(handle), 1);
    EXPECT_NE(AggFileOpen(aggregate, 1), nullptr);
    AggFileTerm(aggregate);
    EXPECT_EQ(AggFileOpen(nullptr, 0), nullptr);
    EXPECT_EQ(AggLastError(), "AggFileInit must be called before AggFileOpen! /AggFileOpen");
    AggFileTerm(nullptr);
}

TEST_F(AggregateFileTest, RefusesBadArchives)
{
    auto hugeCount = BuildAggregate({ { Counting(4, 0), "" } });
    // The count is the last header field: 4 + 256 + 4 + 4 = 268. Little-endian, these bytes make
    // it 0x7FFFFFFF.
    hugeCount[268] = 0xFF;
    hugeCount[269] = 0xFF;
    hugeCount[270] = 0xFF;
    hugeCount[271] = 0x7F;
    auto outside = BuildAggregate({ { Counting(4, 0), "" } });
    // The length follows the 4-byte offset in the first descriptor. It becomes 255, so the
    // sub-file would run from 548 to 803 in an archive of 552 bytes.
    outside[272 + 4] = 0xFF; // length far past the end of the archive
    auto cutShort = BuildAggregate({ { {}, "" }, { {}, "" } });
    // Keeps the header, one whole descriptor of 276 bytes and 100 bytes of the second.
    cutShort.resize(272 + 276 + 100);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    } cases[] = {
        { "version 2", BuildAggregate({}, false, 2), "Aggregate file version mismatch! /AggFileInit" },
        { "header cut short", std::vector<std::uint8_t>(100, 3), "Aggregate file version mismatch! /AggFileInit" },
        { "descriptor count beyond the file", hugeCount, "Failed to read all the file descriptors! /AggFileInit" },
        { "descriptors cut short", cutShort, "Failed to read all the file descriptors! /AggFileInit" },
        { "sub-file outside the archive", outside, "Sub-file 0 lies outside the archive! /AggFileInit" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Open(c.bytes), nullptr);
        EXPECT_EQ(AggLastError(), c.error);
    }
    EXPECT_EQ(AggFileInit(folder_.File("missing.agg"), 1), nullptr);
    EXPECT_EQ(AggLastError(), "Aggregate open failed: " + folder_.File("missing.agg") + "! /AggFileInit");
}

TEST_F(AggregateFileTest, SeparateFilesAreFoundBesideTheArchiveOnly)
{
    WriteBytes(folder_.File("clip1.mpj"), Counting(40, 1));
    // Entry 0 also has bytes inside the archive, starting with 0 where the separate file starts
    // with 1; the first byte read thus shows which was used. The missing second file does not stop
    // AggFileInit and is reported when it is opened.
    AggregateFile* aggregate = Open(BuildAggregate({ { Counting(40, 0), "clip1.mpj" }, { {}, "gone.mpj" } }, true));
    ASSERT_NE(aggregate, nullptr);
    AggregateHandle* handle = AggFileOpen(aggregate, 0);
    ASSERT_NE(handle, nullptr);
    std::uint8_t buffer[64];
    EXPECT_EQ(AggFileRead(handle, buffer, 64), 40);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(AggFileClose(handle), 1);
    EXPECT_EQ(AggFileOpen(aggregate, 1), nullptr);
    EXPECT_EQ(aggregate->errorText, "Open failed: gone.mpj! /AggFileOpen");
    EXPECT_NE(AggFileOpen(aggregate, 0), nullptr); // the failed open gave its handle back
    AggFileTerm(aggregate);

    // Paths that climb out of the folder, are absolute, name a drive or are empty make AggFileInit
    // refuse the whole archive, before any sub-file is opened.
    for (const char* path : { "../clip1.mpj", "/etc/passwd", "sub\\..\\..\\x", "C:\\x", "" }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Open(BuildAggregate({ { {}, path } }, true)), nullptr);
    }
}

TEST_F(AggregateFileTest, UnterminatedPathIsCutAtItsField)
{
    // The writer cuts the 300 characters to the field's 256, which leaves no null inside the
    // field; the reader has to stop at the field's end.
    AggregateFile* aggregate = Open(BuildAggregate({ { {}, std::string(300, 'a') } }, true));
    ASSERT_NE(aggregate, nullptr);
    EXPECT_EQ(aggregate->descriptors[0].path, std::string(256, 'a'));
    AggFileTerm(aggregate);
}

} // namespace
} // namespace video
