/*
 * Feeds the WAV reader small files built in memory and checks its verdict, the place and length of
 * the sound data, and the format it reads; the writer's header is checked byte by byte. Most cases
 * go through one table, in which a file is assembled from chunks that may claim a size other than
 * the one they have. The reader takes either a whole file in memory or a size with a read
 * function, and the second form is used to make a read fail midway.
 */
#include "platform/sound/WavReader.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/sound/WavWriter.h"
#include "tests/support/WavFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::PcmFormat;
using platform::WavInfo;
using platform::WavReader;
using platform::WavStatus;
using testsupport::Bytes;
using testsupport::RiffChunk;
using testsupport::RiffFile;

TEST(WavReader, AcceptsPlayableFilesAndRefusesTheRest)
{
    const Bytes fmt = testsupport::WaveFormat();
    // An 18-byte body with its 8-byte chunk header takes 26 bytes, the 26 in that case's offset.
    Bytes fmt18 = fmt;
    platform::AppendLE16(fmt18, 0); // the extra-size field some writers add
    Bytes canonical;
    const auto header = platform::WavWriter::Header(PcmFormat::Make(22050, 1, 16), 4);
    canonical.assign(header.begin(), header.end());
    // Joins the writer's header to four data bytes, so the reader is also checked against what the
    // writer makes.
    canonical.insert(canonical.end(), { 1, 2, 3, 4 });

    struct Case {
        const char* what;
        Bytes file;
        WavStatus status;
        std::uint32_t dataOffset;
        std::uint32_t dataBytes;
    };
    // Offsets are sums of 12 bytes for the file header and 8 plus the padded body for each chunk.
    // In the second case LIST takes 12, the format 24, junk 8 + 3 + 1 = 12 and the data header 8,
    // so the sound starts at 68. A number given before a chunk's bytes is the size it claims. The
    // claim 0xFFFFFFF0 tests the arithmetic: added in 32 bits to the body's offset 44 it would
    // wrap to 28, back inside the file.
    const Case cases[] = {
        { "the canonical header", canonical, WavStatus::Ok, 44, 4 },
        { "other chunks first, an odd one padded",
            RiffFile({ RiffChunk("LIST", { 'a', 'b', 'c', 'd' }), RiffChunk("fmt ", testsupport::WaveFormat()),
                RiffChunk("junk", 3, { 9, 9, 9, 0 }), RiffChunk("data", { 1, 2, 3, 4, 5, 6 }) }),
            WavStatus::Ok, 12 + 12 + 24 + 12 + 8, 6 },
        { "an 18-byte format chunk", RiffFile({ RiffChunk("fmt ", fmt18), RiffChunk("data", { 1, 2 }) }), WavStatus::Ok,
            12 + 26 + 8, 2 },
        { "8-bit stereo",
            RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat(1, 2, 11025, 8)), RiffChunk("data", { 1, 2 }) }),
            WavStatus::Ok, 12 + 24 + 8, 2 },
        { "a part frame at the end is left out",
            RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat()), RiffChunk("data", { 1, 2, 3 }) }), WavStatus::Ok,
            12 + 24 + 8, 2 },
        { "too short for a header", Bytes { 'R', 'I', 'F', 'F' }, WavStatus::NotRiff, 0, 0 },
        { "another magic",
            RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat()), RiffChunk("data", { 1, 2 }) }, "WAVE", "RIFX"),
            WavStatus::NotRiff, 0, 0 },
        { "another form",
            RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat()), RiffChunk("data", { 1, 2 }) }, "AVI "),
            WavStatus::NotWave, 0, 0 },
        { "no chunks", RiffFile({}), WavStatus::NoFormat, 0, 0 },
        { "data before format", RiffFile({ RiffChunk("data", { 1, 2 }), RiffChunk("fmt ", testsupport::WaveFormat()) }),
            WavStatus::NoFormat, 0, 0 },
        { "no data chunk", RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat()) }), WavStatus::NoData, 0, 0 },
        { "an unknown chunk runs past the end",
            RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat()), RiffChunk("junk", 0xFFFFFFF0, { 1 }) }),
            WavStatus::NoData, 0, 0 },
        { "not PCM", RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat(3)), RiffChunk("data", { 1, 2 }) }),
            WavStatus::BadFormat, 0, 0 },
        { "24-bit",
            RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat(1, 1, 22050, 24)), RiffChunk("data", { 1, 2, 3 }) }),
            WavStatus::BadFormat, 0, 0 },
        { "no channels", RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat(1, 0)), RiffChunk("data", { 1, 2 }) }),
            WavStatus::BadFormat, 0, 0 },
        { "short format chunk", RiffFile({ RiffChunk("fmt ", Bytes(fmt.begin(), fmt.begin() + 14)) }),
            WavStatus::BadFormat, 0, 0 },
        { "format chunk cut by the end", RiffFile({ RiffChunk("fmt ", 16, Bytes(fmt.begin(), fmt.begin() + 10)) }),
            WavStatus::BadFormat, 0, 0 },
        { "empty data chunk", RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat()), RiffChunk("data", {}) }),
            WavStatus::EmptyData, 0, 0 },
        { "data smaller than a frame",
            RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat()), RiffChunk("data", { 1 }) }), WavStatus::EmptyData,
            0, 0 },
        { "data claims more than the file holds",
            RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat()), RiffChunk("data", 6, { 1, 2, 3, 4 }) }),
            WavStatus::DataPastEnd, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavInfo info;
        EXPECT_EQ(WavReader::Parse(c.file, info), c.status) << WavReader::Describe(WavReader::Parse(c.file, info));
        // A refused file has no meaningful place for its data, so the zeros in those rows are not
        // compared.
        if (c.status == WavStatus::Ok) {
            EXPECT_EQ(info.dataOffset, c.dataOffset);
            EXPECT_EQ(info.dataBytes, c.dataBytes);
        }
    }
}

TEST(WavReader, ReadsTheFormatFieldsAndReportsAFailingSource)
{
    const Bytes file
        = RiffFile({ RiffChunk("fmt ", testsupport::WaveFormat(1, 2, 11025, 16)), RiffChunk("data", { 1, 2, 3, 4 }) });
    WavInfo info;
    ASSERT_EQ(WavReader::Parse(file, info), WavStatus::Ok);
    // Rate, channels and bits all differ from one another, so swapped fields would be noticed.
    EXPECT_EQ(info.format, PcmFormat::Make(11025, 2, 16));

    int reads = 0;
    // Serves the first read and fails the second, so the error arrives when parsing is already
    // under way. The copy has no bounds check of its own and relies on the reader asking only for
    // ranges within the size it was given.
    const auto failSecond = [&](std::uint64_t offset, std::span<std::uint8_t> out) {
        if (++reads > 1)
            return false;
        std::copy(file.begin() + static_cast<std::ptrdiff_t>(offset),
            file.begin() + static_cast<std::ptrdiff_t>(offset + out.size()), out.begin());
        return true;
    };
    EXPECT_EQ(WavReader::Parse(file.size(), failSecond, info), WavStatus::ReadError);
}

TEST(WavWriter, WritesTheCanonicalHeader)
{
    // 0x1234 has two different bytes, which makes the byte order visible. The RIFF size leaves out
    // the first 8 bytes of the 44-byte header: 0x24 + 0x1234 = 0x1258, stored as 58 12. Likewise
    // 22050 is 0x5622 and 44100 is 0xAC44.
    const auto header = platform::WavWriter::Header(PcmFormat::Make(22050, 1, 16), 0x1234);
    const Bytes expected = {
        'R', 'I', 'F', 'F', 0x58, 0x12, 0, 0, 'W', 'A', 'V', 'E', // RIFF size = 36 + data
        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, // PCM, mono
        0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, // 22050 Hz, 44100 bytes a second, block 2, 16 bits
        'd', 'a', 't', 'a', 0x34, 0x12, 0, 0, //
    };
    EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
}

} // namespace
