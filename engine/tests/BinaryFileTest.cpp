/*
 * Checks files made of a 128-byte header and a body of little-endian fields, both through the file
 * object and against the raw bytes on disk. Objects constructed without a buffer share a single
 * one, which belongs to one open file at a time and is free again after Close. Errors stick to the
 * object: once one is set, reads give zeros or empty strings and writes fail. Open can succeed and
 * still leave an error for a wrong kind or a newer version, so callers have to look at the error
 * word too.
 */
#include "engine/core/BinaryFile.h"

#include "engine/testing/TestPlatform.h"
#include "platform/WinError.h"
#include "platform/bytes/LittleEndian.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class BinaryFileTest : public ::testing::Test {
protected:
    test::TestPlatform env;
    // Initialised from env, so it must stay declared after it.
    std::string folder = env.folder.Prefix();
};

// Builds the string from the iterators, not from a C string, because the header contains a zero
// byte that would cut it short.
std::string HeaderFor(const std::string& title)
{
    const auto header = BinaryFileHeader::Format(title);
    return std::string(header.begin(), header.end());
}

TEST_F(BinaryFileTest, HeaderBytes)
{
    const std::string header = HeaderFor("Tessaron Game File");
    const std::string text = "\r\nTessaron Studios\r\n            " // banner, 32 bytes
                             " v1.01.2\r\n"
                             "Tessaron Game File\r\n\r\n\x1A";
    ASSERT_EQ(header.size(), 128u);
    EXPECT_EQ(header.substr(0, text.size()), text);
    EXPECT_EQ(header[text.size()], '\0');
    EXPECT_EQ(header.substr(text.size() + 1, 125 - text.size() - 1), std::string(125 - text.size() - 1, '-'));
    EXPECT_EQ(header.substr(125), std::string("\x01\x01\x02", 3));
    EXPECT_EQ(header.find("Tessaron Game File"), 42u);
}

// At most 77 title characters fit: 42 + 77 = 119, then two line breaks up to 122, 0x1A at 123 and
// the zero at 124, just before the version at 125. No room is left for dashes, and a longer title
// is cut so that it can't push the version out of place.
TEST_F(BinaryFileTest, LongTitleKeepsTheHeaderWhole)
{
    const std::string header = HeaderFor(std::string(200, 'T'));
    ASSERT_EQ(header.size(), 128u);
    EXPECT_EQ(header.substr(42, 77), std::string(77, 'T'));
    EXPECT_EQ(header[42 + 77 + 4], '\x1A');
    EXPECT_EQ(header[124], '\0');
    EXPECT_EQ(header.substr(125), std::string("\x01\x01\x02", 3));
}

TEST_F(BinaryFileTest, CreateWritesHeaderAndBody)
{
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "a.bin", "Z&K Game Preferences"));
        file.PutU32(0x11223344);
        // The file is closed before it is read back, so that bytes still in the buffer have
        // reached the disk.
        ASSERT_TRUE(file.Close());
        EXPECT_FALSE(file.HasError());
    }
    const std::string bytes = env.folder.ReadAll("a.bin");
    EXPECT_EQ(bytes, HeaderFor("Z&K Game Preferences") + "\x44\x33\x22\x11");
}

// The body holds neither tags nor lengths, so a reader must ask for the same kinds and widths in
// the order they were written.
TEST_F(BinaryFileTest, RoundTripsEveryFieldKind)
{
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "fields.bin", "Fields"));
        file.PutU8(0xAB);
        file.PutU16(0xBEEF);
        file.PutU32(0xDEADBEEF);
        file.PutI32(-123456);
        file.PutF32(-2.5f);
        // A fixed string takes its full width on disk however short the text is: 32 bytes for four
        // letters.
        file.PutFixedString("NAME", 32);
        file.PutFixedString("ABCDEFGHIJKLMNOP", 13); // longer than the field: 12 kept
        const std::uint8_t raw[3] = { 1, 2, 3 };
        file.Write(raw, sizeof raw);
        ASSERT_TRUE(file.Close());
    }
    // The fields add up to 63 bytes, 191 with the header, so there is no padding between them.
    EXPECT_EQ(env.folder.ReadAll("fields.bin").size(), 128u + 1 + 2 + 4 + 4 + 4 + 32 + 13 + 3);
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "fields.bin"));
    EXPECT_EQ(file.GetU8(), 0xAB);
    EXPECT_EQ(file.GetU16(), 0xBEEF);
    EXPECT_EQ(file.GetU32(), 0xDEADBEEFu);
    EXPECT_EQ(file.GetI32(), -123456);
    // -2.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(file.GetF32(), -2.5f);
    EXPECT_EQ(file.GetFixedString(32), "NAME");
    EXPECT_EQ(file.GetFixedString(13), "ABCDEFGHIJKL");
    std::uint8_t raw[3] = {};
    EXPECT_TRUE(file.Read(raw, sizeof raw));
    EXPECT_EQ(raw[2], 3);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(file.GetVersion(), (std::array<std::uint8_t, 3> { 1, 1, 2 }));
}

TEST_F(BinaryFileTest, VersionRule)
{
    struct Case {
        std::uint8_t major, minor, patch;
        bool refused;
    };
    // The parts are compared from major to patch, and the first that differs decides. 1.0.9 is
    // accepted because 0 is below 1 before the 9 is looked at, and 1.2.0 is refused although its
    // patch is lower than 2.
    const Case cases[] = {
        { 1, 1, 2, false },
        { 1, 0, 9, false },
        { 0, 9, 9, false },
        { 1, 1, 3, true },
        { 1, 2, 0, true },
        { 2, 0, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + "." + std::to_string(c.patch));
        std::string bytes = HeaderFor("Version");
        bytes[125] = static_cast<char>(c.major);
        bytes[126] = static_cast<char>(c.minor);
        bytes[127] = static_cast<char>(c.patch);
        env.folder.Write("v.bin", bytes + "body");
        BinaryFile file;
        // Open reports success even for a refused version; the refusal shows only in the error
        // word.
        EXPECT_TRUE(file.Open(folder.c_str(), "v.bin"));
        EXPECT_EQ(file.GetError(), c.refused ? kErrorNewerVersion : kNoError);
    }
}

// A file of another kind whose first 128 bytes happen to end in a "newer version" is told as what
// it is, not as written by a newer version of the program.
TEST_F(BinaryFileTest, AnotherKindOfFileIsNotANewerVersion)
{
    // "BM" and 126 bytes fill exactly one header, whose last three bytes would read as version
    // 127.127.127. The kind must therefore be checked before the version.
    std::string picture = "BM" + std::string(126, '\x7F') + "pixels";
    env.folder.Write("picture.bin", picture);
    BinaryFile file;
    EXPECT_TRUE(file.Open(folder.c_str(), "picture.bin"));
    EXPECT_EQ(file.GetError(), kErrorWrongRecord);
    // Six more bytes follow the header, but the error already set makes the read return 0.
    EXPECT_EQ(file.GetU32(), 0u);
}

TEST_F(BinaryFileTest, LargeBodiesCrossTheBlockBoundary)
{
    // The term i / 251 shifts the pattern as it repeats, so a block that is lost, doubled or out
    // of place doesn't match by chance.
    std::string body(200000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 + i / 251);
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "big.bin", "Big"));
        ASSERT_TRUE(file.Write(body.data(), body.size()));
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(env.folder.ReadAll("big.bin").substr(128), body);

    // A u32 that straddles the end of the first block comes back whole.
    const std::size_t offset = FileBuffer::kSize - 128 - 2;
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "big.bin"));
    // The header fills the first 128 bytes of the block, so after this read the file stands at
    // kSize - 2. The next u32 takes two bytes from the first block and two from the second.
    std::string head(offset, '\0');
    ASSERT_TRUE(file.Read(head.data(), head.size()));
    std::uint8_t expected[4];
    std::copy_n(body.data() + offset, 4, expected);
    EXPECT_EQ(file.GetU32(), platform::LoadLE32(expected));
    // The rest is read too, to show that the position is still right after the split value.
    std::string rest(body.size() - offset - 4, '\0');
    ASSERT_TRUE(file.Read(rest.data(), rest.size()));
    EXPECT_EQ(rest, body.substr(offset + 4));
    EXPECT_FALSE(file.HasError());
}

TEST_F(BinaryFileTest, ShortAndEmptyFilesFailWithoutStaleBytes)
{
    // Fill the shared buffer with another file's bytes first.
    {
        BinaryFile other;
        ASSERT_TRUE(other.Create(folder.c_str(), "other.bin", "Other"));
        other.PutU32(0x01020304);
        ASSERT_TRUE(other.Close());
        ASSERT_TRUE(other.Open(folder.c_str(), "other.bin"));
        EXPECT_EQ(other.GetU32(), 0x01020304u);
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case has 127 bytes, one short of a header, to catch a length check that is off by
    // one.
    const Case cases[] = {
        { "empty", "" },
        { "garbage", "not a binary file" },
        { "header cut short", HeaderFor("Cut").substr(0, 127) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.folder.Write("short.bin", c.bytes);
        BinaryFile file;
        // Here Open itself fails, unlike for a wrong kind of file, because no complete header
        // could be read. The 0 below, and not 0x01020304, shows that nothing of the other file is
        // handed out.
        EXPECT_FALSE(file.Open(folder.c_str(), "short.bin"));
        EXPECT_EQ(file.GetError(), platform::winerror::kHandleEof);
        EXPECT_EQ(file.GetU32(), 0u);
    }
}

TEST_F(BinaryFileTest, ReadPastTheEndFails)
{
    // The length is given because a plain literal would end at the zero byte and leave a body of
    // one byte.
    env.folder.Write("end.bin", HeaderFor("End") + std::string("\x05\x00", 2));
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "end.bin"));
    EXPECT_EQ(file.GetU16(), 5);
    // No bytes are left, so the read sets the end-of-file error, and the string read after it
    // comes back empty.
    EXPECT_EQ(file.GetU32(), 0u);
    EXPECT_EQ(file.GetError(), platform::winerror::kHandleEof);
    EXPECT_EQ(file.GetFixedString(4), "");
}

TEST_F(BinaryFileTest, MissingFileAndFolders)
{
    BinaryFile missing;
    EXPECT_FALSE(missing.Open(folder.c_str(), "none.bin"));
    EXPECT_EQ(missing.GetError(), kErrorFileNotFound);

    // One missing level is created; two are not.
    const std::string oneLevel = folder + "NEW\\";
    BinaryFile created;
    EXPECT_TRUE(created.Create(oneLevel.c_str(), "x.bin", "X"));
    EXPECT_TRUE(created.Close());
    // The file was named with backslashes but is looked up by its native path; both must lead to
    // the same place.
    EXPECT_TRUE(std::filesystem::exists(env.folder.Path() / "NEW" / "x.bin"));

    const std::string twoLevels = folder + "A\\B\\";
    BinaryFile deep;
    EXPECT_FALSE(deep.Create(twoLevels.c_str(), "x.bin", "X"));
    EXPECT_EQ(deep.GetError(), platform::winerror::kPathNotFound);
}

TEST_F(BinaryFileTest, FailedWritesAreVisible)
{
    BinaryFile file;
    ASSERT_TRUE(file.Create(folder.c_str(), "w.bin", "W"));
    // Setting the error by hand stands for a full disk. Write then refuses, and Close reports
    // failure too, so a caller that checks nothing but Close still learns of it.
    file.SetError(platform::winerror::kDiskFull);
    EXPECT_FALSE(file.Write("abc", 3));
    EXPECT_FALSE(file.Close());
}

// Runs all four pairings of a reading or writing first file with an opened or created second one.
// The second must be refused before its file is touched, since Create would otherwise destroy the
// contents.
TEST_F(BinaryFileTest, SecondFileOnTheSharedBufferIsRefused)
{
    const std::string readBody = HeaderFor("R") + "\x11\x22\x33\x44";
    env.folder.Write("first.bin", readBody);
    env.folder.Write("second.bin", HeaderFor("S") + "\x55\x66\x77\x08");
    for (const bool firstWrites : { false, true }) {
        for (const bool secondCreates : { false, true }) {
            SCOPED_TRACE(
                ::testing::Message() << "first writes " << firstWrites << ", second creates " << secondCreates);
            BinaryFile first;
            if (firstWrites) {
                ASSERT_TRUE(first.Create(folder.c_str(), "out.bin", "W"));
                first.PutU16(0xA1A2);
            } else {
                ASSERT_TRUE(first.Open(folder.c_str(), "first.bin"));
                EXPECT_EQ(first.GetU16(), 0x2211);
            }
            {
                // The inner block ends the second object's life before the checks, so its
                // destructor is tested as well: it may neither write to the first file nor release
                // the first one's hold on the buffer.
                BinaryFile second;
                const bool opened = secondCreates ? second.Create(folder.c_str(), "second.bin", "S")
                                                  : second.Open(folder.c_str(), "second.bin");
                EXPECT_FALSE(opened);
                EXPECT_EQ(second.GetError(), kErrorFileInvalid);
                // The name is kept although the open was refused, so an error report can still
                // tell which file it was.
                EXPECT_EQ(second.GetFileName(), "second.bin");
                EXPECT_EQ(second.GetU16(), 0u);
                // Must be dropped; if it got into the shared buffer, its bytes would turn up in
                // out.bin below.
                second.PutU16(0xBEEF);
            }
            // The second file was left as it was, and the first goes on with its own bytes.
            EXPECT_EQ(env.folder.ReadAll("second.bin"), HeaderFor("S") + "\x55\x66\x77\x08");
            if (firstWrites) {
                first.PutU16(0xB1B2);
                ASSERT_TRUE(first.Close());
                // A1A2 and B1B2 stand next to each other, low byte first, with nothing of the
                // second file between them.
                EXPECT_EQ(env.folder.ReadAll("out.bin"), HeaderFor("W") + "\xA2\xA1\xB2\xB1");
            } else {
                // The first file goes on behind the 0x2211 it had already read, so its position in
                // the buffer was not moved.
                EXPECT_EQ(first.GetU16(), 0x4433);
                EXPECT_FALSE(first.HasError());
                first.Close();
            }
            // Once the first is closed the buffer is free again.
            BinaryFile later;
            ASSERT_TRUE(later.Open(folder.c_str(), "second.bin"));
            EXPECT_EQ(later.GetU32(), 0x08776655u);
        }
    }
}

TEST_F(BinaryFileTest, FailedOpenOrOwnBufferLeavesTheSharedBufferFree)
{
    env.folder.Write("a.bin", HeaderFor("A") + std::string("\x01\x00", 2));
    {
        BinaryFile missing;
        EXPECT_FALSE(missing.Open(folder.c_str(), "none.bin"));
        BinaryFile deep;
        EXPECT_FALSE(deep.Create((folder + "A\\B\\").c_str(), "x.bin", "X"));
        // Both failed objects are still alive: the shared buffer must not be held by them.
        BinaryFile shared;
        ASSERT_TRUE(shared.Open(folder.c_str(), "a.bin"));
        // A file with a buffer of its own may be open beside the one on the shared buffer. The
        // buffer is declared before the file because locals are destroyed in reverse order, so it
        // outlives its user.
        FileBuffer own;
        BinaryFile beside(&own);
        ASSERT_TRUE(beside.Open(folder.c_str(), "a.bin"));
        // Both objects read the same file yet keep separate positions: each gets the first value.
        EXPECT_EQ(beside.GetU16(), 1);
        EXPECT_EQ(shared.GetU16(), 1);
    }
}

} // namespace
} // namespace engine
