/*
 * Checks the statistics record, the text forms and the appending of a contents dump, without a
 * player. The record is written to a byte array and read back at fixed offsets, so the layout is
 * tested apart from the code that writes it. The text tests compare whole strings, down to the
 * tabs and line ends. The last test appends to a file in a temporary folder several times and
 * reads it once at the end.
 */
#include "video/player/ContentsDump.h"

#include "platform/bytes/LittleEndian.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

using video::ContentsDump;
using video::StreamStats;

// The cast brings negative fields back: the bytes FE FF FF FF load as 0xFFFFFFFE and come out as
// -2. The offset must leave four bytes before kSize.
std::int32_t Int32At(const std::array<std::uint8_t, StreamStats::kSize>& bytes, std::size_t offset)
{
    return static_cast<std::int32_t>(platform::LoadLE32(bytes.data() + offset));
}

TEST(StreamStats, WritesEachFieldAtItsOffset)
{
    StreamStats stats;
    // A pattern that no field writes marks the bytes that belong to the decoder's block alone.
    // They are checked at 396 to 427 and from 440 on.
    stats.decoderBlock.fill(0xAB);
    stats.path = std::string(300, 'p');
    // The history has 32 bytes, 256 to 287, so 31 of these 40 characters fit before the terminator
    // and the next field starts at 288.
    stats.history = std::string(40, 'h');
    stats.aspectCode = 3;
    stats.runningTime = -2;
    stats.decoded = 250;
    stats.dropped = 7;
    // Four different bytes in the last counter make a swapped byte order show up.
    stats.decoderCounters = { 1, 2, 0x01020304 };
    stats.audioDescription = "Layer II 44100";
    stats.constrained = 1;
    stats.vbvSize = 20;
    stats.systemLayer = 1;
    stats.timeCode = { 1, 2, 3, 4 };
    stats.bytesRead = 123456;
    stats.indexComplete = 1;
    stats.audioDelay = -40;
    std::array<std::uint8_t, StreamStats::kSize> bytes {};
    stats.Write(bytes);

    EXPECT_EQ(bytes[0], 'p');
    EXPECT_EQ(bytes[255], 'p'); // a full-width path has no terminator
    EXPECT_EQ(bytes[256 + 30], 'h');
    EXPECT_EQ(bytes[256 + 31], 0); // the history is terminated
    struct Field {
        std::size_t offset;
        std::int32_t value;
    };
    const Field fields[] = { { 288, 3 }, { 292, -2 }, { 296, 250 }, { 300, 7 }, { 304, 1 }, { 308, 2 },
        { 312, 0x01020304 }, { 380, 1 }, { 384, 20 }, { 388, 1 }, { 428, 123456 }, { 432, 1 }, { 436, -40 } };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(Int32At(bytes, f.offset), f.value);
    }
    EXPECT_EQ(bytes[312], 0x04); // little-endian
    // Reading this as a C string needs a terminator, which must come before the next field at 380.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[316])), "Layer II 44100");
    EXPECT_EQ(bytes[392], 1);
    EXPECT_EQ(bytes[395], 4);
    EXPECT_EQ(bytes[396], 0xAB); // the decoder's block shows through between the fields
    EXPECT_EQ(bytes[427], 0xAB);
    EXPECT_EQ(bytes[440], 0xAB);
    EXPECT_EQ(bytes[451], 0xAB);
}

// Rows of luma lie 352 bytes apart whatever the picture's width, so row 1 starts at index 352. One
// chroma sample serves all four pixels. Samples print in hex as Y, Cr, Cb although the view takes
// Cb before Cr, and the sample for which the predicate holds gets angle brackets instead of dots.
TEST(ContentsDump, PictureTextFramesKeyedSamples)
{
    std::vector<std::uint8_t> luma(352 + 2), cb(1, 0x90), cr(1, 0x80);
    luma[0] = 0x10;
    luma[1] = 0x11;
    luma[352] = 0x12;
    luma[353] = 0x13;
    const ContentsDump::PictureView view { luma, cb, cr, 2, 2 };
    const std::string text
        = ContentsDump::PictureText(view, [](std::uint8_t y, std::uint8_t, std::uint8_t) { return y == 0x11; });
    EXPECT_EQ(text,
        "[Y,Cr,Cb]\tnRows=\t2\tnCols=\t2\nCOL:          0          1"
        "\n  0: .10,80,90. <11,80,90>"
        "\n  1: .12,80,90. .13,80,90.");
}

// Two rows of two need 352 + 2 = 354 luma bytes, and 352 are given; one row of 400 needs 400. In
// both cases even the heading is left out.
TEST(ContentsDump, PictureLargerThanItsPlanesWritesNothing)
{
    std::vector<std::uint8_t> luma(352), chroma(1);
    EXPECT_EQ(ContentsDump::PictureText({ luma, chroma, chroma, 2, 2 }, nullptr), "");
    EXPECT_EQ(ContentsDump::PictureText({ luma, chroma, chroma, 400, 1 }, nullptr), "");
}

TEST(ContentsDump, StatisticsLineListsTheRecordAndEveryLevel)
{
    StreamStats stats;
    stats.path = "MOVIES\\intro.mpg";
    stats.systemLayer = 1;
    stats.audioDelay = 10;
    stats.runningTime = 5000;
    stats.decoded = 120;
    stats.dropped = 3;
    stats.decoderCounters = { 4, 5, 6 };
    // The line ends with one number for each level, in index order: nine zeros come before the 100
    // at index 9, and the 2 at index 22 is the last.
    std::vector<std::int32_t> levels(23, 0);
    levels[9] = 100;
    levels[22] = 2;
    const std::string line = ContentsDump::StatisticsLine(stats, { 352, 240, 2997, 450, 1150000 }, levels);
    EXPECT_EQ(line,
        "\"MOVIES\\intro.mpg\"\t1\t352\t240\t2997\t450\t1150000\t10\t5000\t120\t3\t4\t5\t6"
        "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t100\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t2\n");
}

// The path is cut to its 256-byte field and the closing quote follows at once, which gives 258
// characters with both quotes. An empty list of levels is accepted.
TEST(ContentsDump, StatisticsLineNeverPrintsPastThePathField)
{
    StreamStats stats;
    stats.path = std::string(300, 'x');
    const std::string line = ContentsDump::StatisticsLine(stats, {}, {});
    EXPECT_EQ(line.find(std::string(257, 'x')), std::string::npos);
    EXPECT_EQ(line.substr(0, 258), "\"" + std::string(256, 'x') + "\"");
}

// The second argument is a set of bits: 0x19 is 0x10 + 0x8 + 0x1 and writes all three parts, while
// 0x8 alone writes the statistics. Each call adds to the end of the file, so the text of earlier
// calls stays.
TEST(ContentsDump, AppendsThePartsInOrder)
{
    const testsupport::TempFolder dir;
    const std::string path = dir.File("dump.txt");
    const ContentsDump::Parts parts {
        [] { return std::string("picture\n"); },
        [] { return std::optional<std::string>("statistics\n"); },
        [] { return std::string("log\n"); },
    };
    ContentsDump::Append(path, 0x19, parts);
    ContentsDump::Append(path, 0x8, parts);
    // The null parts are not selected by 0x8, and statistics without a value add nothing to the
    // file.
    ContentsDump::Append(path, 0x8, { nullptr, [] { return std::optional<std::string>(); }, nullptr });
    ContentsDump::Append((dir.Path() / "missing" / "dump.txt").string(), 0x19, parts); // cannot be opened
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "picture\nstatistics\nlog\nstatistics\n");
}

} // namespace
