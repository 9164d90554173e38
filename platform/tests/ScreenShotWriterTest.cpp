/*
 * Encodes small and full-size memory surfaces as bitmap files and checks the bytes at fixed
 * offsets. Palette surfaces become 8-bit files with a colour table, 16-bit surfaces become 24-bit
 * files, and rows go out bottom-up without padding. One test passes the result through ReadBmp to
 * show that another decoder sees the same picture, and the last checks that failures leave no
 * output.
 */
#include "platform/draw/ScreenShotWriter.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/draw/BmpReader.h"

#include <gtest/gtest.h>

namespace {

using platform::EncodeScreenShot;
using platform::MemorySurface;
using platform::Palette;
using platform::PixelFormat;
namespace result = platform::surfaceresult;

// Reads a little-endian header field. There is no bounds check, so callers assert the file size
// first.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return platform::LoadLE32(b.data() + at);
}
std::uint32_t U16At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return platform::LoadLE16(b.data() + at);
}

// Stores a 16-bit pixel low byte first. Rows are found through the pitch, which can be larger than
// the visible width in bytes.
void Put16(MemorySurface& s, std::uint32_t x, std::uint32_t y, std::uint16_t p)
{
    s.Pixels()[y * s.Pitch() + 2 * x] = static_cast<std::uint8_t>(p);
    s.Pixels()[y * s.Pitch() + 2 * x + 1] = static_cast<std::uint8_t>(p >> 8);
}

TEST(ScreenShotWriter, HeadersOfBothDepthsAtFullScreenSize)
{
    struct Case {
        PixelFormat format;
        std::uint32_t bits, fileSize, pixelOffset, imageSize;
    };
    // A palette file has 54 header bytes plus 256 * 4 = 1024 of colour table, so its pixels start
    // at 1078 and it ends at 1078 + 640 * 480 = 308278. The 24-bit files have no table: 54 + 640 *
    // 480 * 3 = 921654.
    const Case cases[] = {
        { PixelFormat::Palette8(), 8, 308278, 1078, 307200 },
        { PixelFormat::Rgb565(), 24, 921654, 54, 921600 },
        { PixelFormat::Rgb555(), 24, 921654, 54, 921600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        MemorySurface screen(640, 480, c.format);
        std::vector<std::uint8_t> file;
        // The 8-bit case also gets no palette; encoding still succeeds and the file keeps room for
        // the table.
        ASSERT_EQ(EncodeScreenShot(screen, nullptr, file), result::kOk);
        ASSERT_EQ(file.size(), c.fileSize);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(U32At(file, 2), c.fileSize);
        EXPECT_EQ(U32At(file, 6), 0u);
        EXPECT_EQ(U32At(file, 10), c.pixelOffset);
        // From here on come the fields of the 40-byte info header: its own size, width, height,
        // planes, bits per pixel, compression, image size, the two resolution fields and the two
        // colour counts.
        EXPECT_EQ(U32At(file, 14), 40u);
        EXPECT_EQ(U32At(file, 18), 640u);
        EXPECT_EQ(U32At(file, 22), 480u);
        EXPECT_EQ(U16At(file, 26), 1u);
        EXPECT_EQ(U16At(file, 28), c.bits);
        EXPECT_EQ(U32At(file, 30), 0u);
        EXPECT_EQ(U32At(file, 34), c.imageSize);
        EXPECT_EQ(U32At(file, 38), 640u); // the size in pixels, not a resolution
        EXPECT_EQ(U32At(file, 42), 480u);
        EXPECT_EQ(U32At(file, 46), 0u);
        EXPECT_EQ(U32At(file, 50), 0u);
    }
}

TEST(ScreenShotWriter, EightBitWritesThePaletteAndRowsBottomUp)
{
    MemorySurface screen(3, 2, PixelFormat::Palette8()); // pitch 4: the padding byte must not be written
    screen.Pixels() = { 1, 2, 3, 0xEE, 4, 5, 6, 0xEE };
    Palette palette;
    // The fourth byte is set to show that it isn't copied: the file must hold zero there.
    palette.entries[1] = { 10, 20, 30, 0xFF };
    palette.entries[255] = { 7, 8, 9, 0 };
    std::vector<std::uint8_t> file;
    ASSERT_EQ(EncodeScreenShot(screen, &palette, file), result::kOk);
    // Rows take 3 bytes each, 6 in all. Rows padded to four bytes, as bitmap files normally have,
    // would make it 8.
    ASSERT_EQ(file.size(), 54u + 1024 + 6);
    // Table entries take four bytes, so entry 1 starts at 54 + 4 = 58 and entry 255 at 54 + 1020.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 58, file.begin() + 62),
        (std::vector<std::uint8_t> { 30, 20, 10, 0 })); // blue, green, red, zero
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54 + 1020, file.begin() + 54 + 1024),
        (std::vector<std::uint8_t> { 9, 8, 7, 0 }));
    EXPECT_EQ(
        std::vector<std::uint8_t>(file.begin() + 1078, file.end()), (std::vector<std::uint8_t> { 4, 5, 6, 1, 2, 3 }));
}

TEST(ScreenShotWriter, SixteenBitPixelsWidenWithTheFiveBitFactor)
{
    struct Case {
        const char* name;
        PixelFormat format;
        std::uint16_t pixel;
        std::uint8_t blue, green, red;
    };
    // Five-bit channels are multiplied by 8.2258062, slightly below 255 / 31, and the fraction is
    // cut off: 31 gives 254.99999, hence 254 and not 255. Six-bit green reaches 255 exactly, and
    // so does full green in 555, which is why white comes out uneven.
    const Case cases[] = {
        { "565 white", PixelFormat::Rgb565(), 0xFFFF, 254, 255, 254 },
        { "555 red", PixelFormat::Rgb555(), 0x7C00, 0, 0, 254 },
        { "555 white", PixelFormat::Rgb555(), 0x7FFF, 254, 255, 254 },
        { "565 mid green", PixelFormat::Rgb565(), 0x0400, 0, 129, 0 }, // 32 / 63 * 255 = 129.5
        { "565 blue 16", PixelFormat::Rgb565(), 0x0010, 131, 0, 0 }, // 16 * 8.2258062 = 131.6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySurface screen(1, 2, c.format);
        Put16(screen, 0, 1, c.pixel); // bottom row, written first
        std::vector<std::uint8_t> file;
        ASSERT_EQ(EncodeScreenShot(screen, nullptr, file), result::kOk);
        // One pixel per row gives two unpadded rows of 3 bytes. The top row was left untouched, so
        // the file ends in three zeros.
        ASSERT_EQ(file.size(), 54u + 6);
        EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.end()),
            (std::vector<std::uint8_t> { c.blue, c.green, c.red, 0, 0, 0 }));
    }
}

TEST(ScreenShotWriter, ReadsBackAsTheSamePicture)
{
    // Screen widths are multiples of 4, so the unpadded rows are also standard bitmap rows.
    MemorySurface screen(4, 3, PixelFormat::Palette8());
    // Numbering the pixels from the top row down makes a wrong row order visible: the encoder
    // stores the bottom row first, and the reader must turn the rows back for pixel i to equal i.
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            screen.Pixels()[y * screen.Pitch() + x] = static_cast<std::uint8_t>(y * 4 + x);
    Palette palette;
    palette.entries[11] = { 1, 2, 3, 0 };
    std::vector<std::uint8_t> file;
    ASSERT_EQ(EncodeScreenShot(screen, &palette, file), result::kOk);
    platform::DecodedImage bitmap;
    ASSERT_EQ(platform::ReadBmp(file, bitmap), platform::ImageStatus::Ok);
    ASSERT_EQ(bitmap.pixels.size(), 12u);
    for (std::uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(bitmap.pixels[i], i);
    EXPECT_EQ(bitmap.colours[11], (platform::PaletteEntry { 1, 2, 3, 0 }));
}

TEST(ScreenShotWriter, LockFailureOrOtherDepthWritesNothing)
{
    MemorySurface lost(4, 4, PixelFormat::Rgb565());
    lost.Lose();
    // Starts with old bytes, so the check below proves that a failed call empties the buffer
    // rather than leaving the earlier contents for a caller to save.
    std::vector<std::uint8_t> file { 1, 2, 3 };
    EXPECT_EQ(EncodeScreenShot(lost, nullptr, file), result::kSurfaceLost);
    EXPECT_TRUE(file.empty());
    // This surface can be locked; it is refused for its 32-bit depth alone, with a different
    // result code.
    MemorySurface deep(4, 4, { 32, 0xFF0000, 0xFF00, 0xFF });
    EXPECT_EQ(EncodeScreenShot(deep, nullptr, file), result::kInvalidPixelFormat);
    EXPECT_TRUE(file.empty());
}

} // namespace
