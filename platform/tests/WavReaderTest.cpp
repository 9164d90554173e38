#include "platform/sound/WavReader.h"

#include "platform/sound/WavWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::PcmFormat;
using platform::WavInfo;
using platform::WavReader;
using platform::WavStatus;
using Bytes = std::vector<std::uint8_t>;

void U16(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void U32(Bytes& b, std::uint32_t v)
{
    U16(b, static_cast<std::uint16_t>(v));
    U16(b, static_cast<std::uint16_t>(v >> 16));
}

// One chunk: its tag, its stated size and its body (which may differ from the stated size).
Bytes Chunk(const std::string& tag, std::uint32_t size, const Bytes& body)
{
    Bytes b(tag.begin(), tag.end());
    U32(b, size);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Chunk(const std::string& tag, const Bytes& body)
{
    return Chunk(tag, static_cast<std::uint32_t>(body.size()), body);
}

Bytes Fmt(std::uint16_t tag = 1, std::uint16_t channels = 1, std::uint32_t rate = 22050, std::uint16_t bits = 16)
{
    Bytes b;
    const auto block = static_cast<std::uint16_t>(channels * bits / 8);
    U16(b, tag);
    U16(b, channels);
    U32(b, rate);
    U32(b, rate * block);
    U16(b, block);
    U16(b, bits);
    return b;
}

Bytes Riff(const std::vector<Bytes>& chunks, const std::string& form = "WAVE", const std::string& magic = "RIFF")
{
    Bytes body(form.begin(), form.end());
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b(magic.begin(), magic.end());
    U32(b, static_cast<std::uint32_t>(body.size()));
    body.insert(body.begin(), b.begin(), b.end());
    return body;
}

TEST(WavReader, AcceptsPlayableFilesAndRefusesTheRest)
{
    const Bytes fmt = Fmt();
    Bytes fmt18 = fmt;
    U16(fmt18, 0); // the extra-size field some writers add
    Bytes canonical;
    const auto header = platform::WavWriter::Header(PcmFormat::Make(22050, 1, 16), 4);
    canonical.assign(header.begin(), header.end());
    canonical.insert(canonical.end(), { 1, 2, 3, 4 });

    struct Case {
        const char* what;
        Bytes file;
        WavStatus status;
        std::uint32_t dataOffset;
        std::uint32_t dataBytes;
    };
    const Case cases[] = {
        { "the canonical header", canonical, WavStatus::Ok, 44, 4 },
        { "other chunks first, an odd one padded",
            Riff({ Chunk("LIST", { 'a', 'b', 'c', 'd' }), Chunk("fmt ", Fmt()), Chunk("junk", 3, { 9, 9, 9, 0 }),
                Chunk("data", { 1, 2, 3, 4, 5, 6 }) }),
            WavStatus::Ok, 12 + 12 + 24 + 12 + 8, 6 },
        { "an 18-byte format chunk", Riff({ Chunk("fmt ", fmt18), Chunk("data", { 1, 2 }) }), WavStatus::Ok,
            12 + 26 + 8, 2 },
        { "8-bit stereo", Riff({ Chunk("fmt ", Fmt(1, 2, 11025, 8)), Chunk("data", { 1, 2 }) }), WavStatus::Ok,
            12 + 24 + 8, 2 },
        { "a part frame at the end is left out", Riff({ Chunk("fmt ", Fmt()), Chunk("data", { 1, 2, 3 }) }),
            WavStatus::Ok, 12 + 24 + 8, 2 },
        { "too short for a header", Bytes { 'R', 'I', 'F', 'F' }, WavStatus::NotRiff, 0, 0 },
        { "another magic", Riff({ Chunk("fmt ", Fmt()), Chunk("data", { 1, 2 }) }, "WAVE", "RIFX"), WavStatus::NotRiff,
            0, 0 },
        { "another form", Riff({ Chunk("fmt ", Fmt()), Chunk("data", { 1, 2 }) }, "AVI "), WavStatus::NotWave, 0, 0 },
        { "no chunks", Riff({}), WavStatus::NoFormat, 0, 0 },
        { "data before format", Riff({ Chunk("data", { 1, 2 }), Chunk("fmt ", Fmt()) }), WavStatus::NoFormat, 0, 0 },
        { "no data chunk", Riff({ Chunk("fmt ", Fmt()) }), WavStatus::NoData, 0, 0 },
        { "an unknown chunk runs past the end", Riff({ Chunk("fmt ", Fmt()), Chunk("junk", 0xFFFFFFF0, { 1 }) }),
            WavStatus::NoData, 0, 0 },
        { "not PCM", Riff({ Chunk("fmt ", Fmt(3)), Chunk("data", { 1, 2 }) }), WavStatus::BadFormat, 0, 0 },
        { "24-bit", Riff({ Chunk("fmt ", Fmt(1, 1, 22050, 24)), Chunk("data", { 1, 2, 3 }) }), WavStatus::BadFormat, 0,
            0 },
        { "no channels", Riff({ Chunk("fmt ", Fmt(1, 0)), Chunk("data", { 1, 2 }) }), WavStatus::BadFormat, 0, 0 },
        { "short format chunk", Riff({ Chunk("fmt ", Bytes(fmt.begin(), fmt.begin() + 14)) }), WavStatus::BadFormat, 0,
            0 },
        { "format chunk cut by the end", Riff({ Chunk("fmt ", 16, Bytes(fmt.begin(), fmt.begin() + 10)) }),
            WavStatus::BadFormat, 0, 0 },
        { "empty data chunk", Riff({ Chunk("fmt ", Fmt()), Chunk("data", {}) }), WavStatus::EmptyData, 0, 0 },
        { "data smaller than a frame", Riff({ Chunk("fmt ", Fmt()), Chunk("data", { 1 }) }), WavStatus::EmptyData, 0,
            0 },
        { "data claims more than the file holds", Riff({ Chunk("fmt ", Fmt()), Chunk("data", 6, { 1, 2, 3, 4 }) }),
            WavStatus::DataPastEnd, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavInfo info;
        EXPECT_EQ(WavReader::Parse(c.file, info), c.status) << WavReader::Describe(WavReader::Parse(c.file, info));
        if (c.status == WavStatus::Ok) {
            EXPECT_EQ(info.dataOffset, c.dataOffset);
            EXPECT_EQ(info.dataBytes, c.dataBytes);
        }
    }
}

TEST(WavReader, ReadsTheFormatFieldsAndReportsAFailingSource)
{
    const Bytes file = Riff({ Chunk("fmt ", Fmt(1, 2, 11025, 16)), Chunk("data", { 1, 2, 3, 4 }) });
    WavInfo info;
    ASSERT_EQ(WavReader::Parse(file, info), WavStatus::Ok);
    EXPECT_EQ(info.format, PcmFormat::Make(11025, 2, 16));

    int reads = 0;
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
