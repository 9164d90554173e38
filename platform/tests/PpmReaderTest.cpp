/*
 * Feeds in-memory binary pixmaps to ReadPpm and checks the status together with the decoded image.
 * Good files must give packed 0xRRGGBB pixels; damaged ones must give a specific status and leave
 * the image without pixels.
 */
#include "platform/draw/PpmReader.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;
using platform::DecodedImage;
using platform::ImageStatus;
using platform::ReadPpm;

std::vector<std::uint8_t> PpmBytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

TEST(PpmReader, ReadsSamplesWithCommentsAndScaling)
{
    DecodedImage bitmap;
    // The s suffix keeps the zero sample at the end; a plain literal turned into a string would
    // stop there.
    ASSERT_EQ(ReadPpm(PpmBytes("P6\n# map\n2 1 # size\n255\n\x01\x02\x03\xFF\x80\x00"s), bitmap), ImageStatus::Ok);
    EXPECT_EQ(bitmap.width, 2u);
    EXPECT_EQ(bitmap.height, 1u);
    EXPECT_EQ(bitmap.bitsPerPixel, 24u);
    EXPECT_EQ(bitmap.pixels, (std::vector<std::uint32_t> { 0x010203, 0xFF8000 }));

    // With a maximum of 15, samples are scaled to 255: 15 becomes 255 and 5 becomes 5 * 255 / 15 =
    // 0x55. The image is reused, so the earlier two pixels must be replaced.
    ASSERT_EQ(ReadPpm(PpmBytes("P6 1 1 15 \x0F\x00\x05"s), bitmap), ImageStatus::Ok);
    EXPECT_EQ(bitmap.pixels, (std::vector<std::uint32_t> { 0xFF0055 }));
}

TEST(PpmReader, RefusesDamagedFiles)
{
    struct Case {
        const char* name;
        std::string file;
        ImageStatus expected;
    };
    // Two 3-byte pixels need 6 sample bytes, so 3 are too few. The last header ends at its maximum
    // value without the whitespace that must precede the samples.
    const Case cases[] = {
        { "ascii pixmap", "P3 1 1 255 0 0 0", ImageStatus::NotRecognised },
        { "no size", "P6", ImageStatus::Truncated },
        { "letters for a size", "P6 a 1 255 ", ImageStatus::BadValue },
        { "zero width", std::string("P6 0 1 255 ", 11), ImageStatus::BadValue },
        { "too wide", "P6 99999999 1 255 ", ImageStatus::BadValue },
        { "sixteen-bit samples", "P6 1 1 65535 ", ImageStatus::Unsupported },
        { "samples cut short", "P6 2 1 255 \x01\x02\x03", ImageStatus::Truncated },
        { "no separator after the header", "P6 1 1 255", ImageStatus::Truncated },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage bitmap;
        EXPECT_EQ(ReadPpm(PpmBytes(c.file), bitmap), c.expected);
        EXPECT_TRUE(bitmap.pixels.empty());
    }
}

} // namespace
