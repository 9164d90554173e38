/*
 * Checks which MPEG-1 audio headers the parser accepts, what frame layout it derives from them and
 * how it describes them in text. Each test is a table of HeaderFields that start from the
 * builder's defaults and change only what the case is about. Parse turns such a record into bytes,
 * runs the parser over them and hands back the verdict together with the header. The layout and
 * text tests assert the verdict first, since the derived values mean nothing for a rejected
 * header.
 */
#include "video/audio/AudioFrameHeader.h"

#include "AudioStreamBuilder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using audiotest::HeaderFields;
using video::AudioFrameHeader;
using video::BitReader;

struct Parsed {
    bool accepted;
    AudioFrameHeader header;
};

// The reader is laid straight over the built bytes and gets no refill source, so the parser has
// just what HeaderBytes wrote: four bytes, or six when protection is 0 and the check word follows.
Parsed Parse(const HeaderFields& fields)
{
    const std::vector<std::uint8_t> bytes = audiotest::HeaderBytes(fields);
    BitReader reader;
    reader.current = bytes.data();
    reader.end = bytes.data() + bytes.size();
    // Header parsing begins at the layer code. The 12 sync bits and the ID bit that PutHeader
    // writes first must be consumed here, or every later field would be read from the wrong bits.
    reader.Skip(13);
    Parsed result;
    result.accepted = result.header.Parse(reader);
    return result;
}

TEST(AudioFrameHeader, AcceptanceTable)
{
    struct Case {
        const char* name;
        HeaderFields fields;
        bool accepted;
    };
    auto with = [](auto change) {
        HeaderFields h;
        change(h);
        return h;
    };
    const Case cases[] = {
        { "layer II stereo 128", with([](HeaderFields&) {}), true },
        { "layer I stereo 448", with([](HeaderFields& h) { h.layerCode = 3, h.bitRateIndex = 14; }), true },
        { "layer III", with([](HeaderFields& h) { h.layerCode = 1; }), false },
        { "reserved layer", with([](HeaderFields& h) { h.layerCode = 0; }), false },
        { "free format", with([](HeaderFields& h) { h.bitRateIndex = 0; }), false },
        { "bit-rate index 15", with([](HeaderFields& h) { h.bitRateIndex = 15; }), false },
        { "reserved frequency", with([](HeaderFields& h) { h.frequencyIndex = 3; }), false },
        { "layer II stereo 32", with([](HeaderFields& h) { h.bitRateIndex = 1; }), false },
        { "layer II stereo 48", with([](HeaderFields& h) { h.bitRateIndex = 2; }), false },
        { "layer II stereo 56", with([](HeaderFields& h) { h.bitRateIndex = 3; }), false },
        { "layer II stereo 80", with([](HeaderFields& h) { h.bitRateIndex = 5; }), false },
        { "layer II stereo 64", with([](HeaderFields& h) { h.bitRateIndex = 4; }), true },
        { "layer II joint 56", with([](HeaderFields& h) { h.bitRateIndex = 3, h.mode = 1; }), false },
        { "layer II mono 56", with([](HeaderFields& h) { h.bitRateIndex = 3, h.mode = 3; }), true },
        { "layer II mono 192", with([](HeaderFields& h) { h.bitRateIndex = 10, h.mode = 3; }), true },
        { "layer II mono 224", with([](HeaderFields& h) { h.bitRateIndex = 11, h.mode = 3; }), false },
        { "layer I mono 448", with([](HeaderFields& h) { h.layerCode = 3, h.bitRateIndex = 14, h.mode = 3; }), true },
        { "layer I stereo 32", with([](HeaderFields& h) { h.layerCode = 3, h.bitRateIndex = 1; }), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.fields).accepted, c.accepted);
    }
}

TEST(AudioFrameHeader, DerivesTheFrameLayout)
{
    struct Case {
        const char* name;
        HeaderFields fields;
        // The length leaves out the four header bytes and, if present, the two of the check word.
        // At 224 kbit/s and 44.1 kHz, 144 * 224000 / 44100 gives 731, padding makes it 732, and
        // 728 remain. The default 128 kbit/s frame has 417 bytes, so 413 remain, or 411 with a
        // check word.
        int frameLength, subbandLimit, allocationTable, bound;
    };
    auto with = [](auto change) {
        HeaderFields h;
        change(h);
        return h;
    };
    const Case cases[] = {
        { "padding counts at 44.1 kHz", with([](HeaderFields& h) { h.bitRateIndex = 11, h.padding = 1; }), 728, 30, 1,
            0 },
        { "padding ignored at 48 kHz", with([](HeaderFields& h) { h.frequencyIndex = 1, h.padding = 1; }), 380, 27, 0,
            0 },
        { "padding ignored at 32 kHz", with([](HeaderFields& h) { h.frequencyIndex = 2, h.padding = 1; }), 572, 27, 0,
            0 },
        { "layer I padding adds a slot of 4",
            with([](HeaderFields& h) { h.layerCode = 3, h.bitRateIndex = 12, h.padding = 1; }), 416, 32, 0, 0 },
        { "check word shortens the frame", with([](HeaderFields& h) { h.protection = 0, h.crc = 0xBEEF; }), 411, 27, 0,
            0 },
        { "joint stereo bound", with([](HeaderFields& h) { h.mode = 1, h.modeExtension = 2; }), 413, 27, 0, 12 },
        { "bound cut to the limit", with([](HeaderFields& h) { h.bitRateIndex = 4, h.mode = 1, h.modeExtension = 3; }),
            204, 8, 2, 8 },
        { "layer I joint bound", with([](HeaderFields& h) { h.layerCode = 3, h.mode = 1, h.modeExtension = 3; }), 272,
            32, 0, 16 },
        { "mono 32 kbit/s at 32 kHz uses table d",
            with([](HeaderFields& h) { h.bitRateIndex = 1, h.frequencyIndex = 2, h.mode = 3; }), 140, 12, 3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = Parse(c.fields);
        ASSERT_TRUE(parsed.accepted);
        EXPECT_EQ(parsed.header.frameLength, c.frameLength);
        EXPECT_EQ(parsed.header.subbandLimit, c.subbandLimit);
        EXPECT_EQ(parsed.header.allocationTable, c.allocationTable);
        EXPECT_EQ(parsed.header.bound, c.bound);
        // Without protection the stream carries no check word, so there is nothing to compare.
        if (c.fields.protection == 0) {
            EXPECT_EQ(parsed.header.crc, c.fields.crc);
        }
    }
}

TEST(AudioFrameHeader, DescriptionTexts)
{
    struct Case {
        HeaderFields fields;
        const char* text;
    };
    auto with = [](auto change) {
        HeaderFields h;
        change(h);
        return h;
    };
    const Case cases[] = {
        { with([](HeaderFields& h) { h.bitRateIndex = 11, h.mode = 1, h.protection = 0; }),
            "Layer II joint stereo 44.1 kHz 224 kbit/s [CSUM,ORIG]" },
        { with([](HeaderFields& h) {
             h.layerCode = 3, h.bitRateIndex = 14, h.frequencyIndex = 2, h.mode = 3, h.copyright = 1, h.original = 0;
         }),
            "Layer I single channel 32 kHz 448 kbit/s [PROT,COPY]" },
        { with([](HeaderFields& h) { h.frequencyIndex = 1, h.mode = 2, h.bitRateIndex = 13; }),
            "Layer II dual channel 48 kHz 320 kbit/s [ORIG]" },
        { with([](HeaderFields& h) { h.layerCode = 3, h.bitRateIndex = 9; }),
            "Layer I stereo 44.1 kHz 288 kbit/s [ORIG]" },
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.fields);
        ASSERT_TRUE(parsed.accepted);
        char text[64];
        parsed.header.Describe(text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    char small[8];
    Parse(cases[0].fields).header.Describe(small, sizeof small);
    EXPECT_STREQ(small, "Layer I"); // cut to the buffer
}

} // namespace
