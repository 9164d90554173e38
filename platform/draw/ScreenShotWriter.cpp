/*
 * Builds a bitmap file in memory from a locked surface. The sizes are worked out before anything
 * is written, because the headers that hold them come first; the colour table of an 8-bit surface
 * and then the pixel rows follow. 8- and 24-bit pixels are copied as they are, while 16-bit ones
 * are widened to three bytes. Everything is appended to one vector, so the order of the calls is
 * the layout of the file.
 */
#include "platform/draw/ScreenShotWriter.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/draw/BmpLayout.h"
#include "platform/draw/PixelConvert.h"

namespace platform {

namespace {

// 256 entries of four bytes each.
constexpr std::uint32_t kPaletteSize = 1024;
// The single-precision value of 255/31: a 5-bit 31 becomes 254.
constexpr double kFiveBitScale = 8.2258062;

void PutHeaders(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
    std::uint32_t tableSize, std::uint32_t imageSize)
{
    out.push_back('B');
    out.push_back('M');
    AppendLE32(out, bmp::kHeadersSize + tableSize + imageSize);
    AppendLE16(out, static_cast<std::uint16_t>(0)); // reserved
    AppendLE16(out, static_cast<std::uint16_t>(0)); // reserved
    // Where the pixels start: right behind the headers and the colour table, if there is one.
    AppendLE32(out, bmp::kHeadersSize + tableSize);
    AppendLE32(out, bmp::kInfoHeaderSize);
    AppendLE32(out, width);
    AppendLE32(out, height); // positive: bottom row first
    AppendLE16(out, static_cast<std::uint16_t>(1)); // planes
    AppendLE16(out, static_cast<std::uint16_t>(bits));
    AppendLE32(out, 0); // no compression
    AppendLE32(out, imageSize);
    AppendLE32(out, width); // "pixels per metre" hold the size in pixels
    AppendLE32(out, height);
    AppendLE32(out, 0); // colours used
    AppendLE32(out, 0); // important colours
}

// Widens one 16-bit pixel to blue, green, red.
void Put16As24(std::vector<std::uint8_t>& out, std::uint32_t p, bool rgb565)
{
    const std::uint32_t greenMask = rgb565 ? 0x3F : 0x1F;
    const double greenScale = rgb565 ? 63.0 : 31.0;
    const int redShift = rgb565 ? 11 : 10;
    // The cast drops the fraction: 16 * 8.2258062 = 131.6 is stored as 131.
    out.push_back(static_cast<std::uint8_t>((p & 0x1F) * kFiveBitScale));
    // Dividing by the channel's full value first makes a full green exactly 1.0, hence 255; a
    // 6-bit 32 gives 32 / 63 * 255 = 129.5, stored as 129.
    out.push_back(static_cast<std::uint8_t>(((p >> 5) & greenMask) / greenScale * 255.0));
    out.push_back(static_cast<std::uint8_t>(((p >> redShift) & 0x1F) * kFiveBitScale));
}

} // namespace

std::uint32_t EncodeScreenShot(Surface& surface, const Palette* palette, std::vector<std::uint8_t>& file)
{
    file.clear();
    const PixelFormat format = surface.Format();
    const std::uint32_t bits = format.bitsPerPixel;
    if (bits != 8 && bits != 16 && bits != 24)
        return surfaceresult::kInvalidPixelFormat;
    const std::uint32_t width = surface.Width();
    const std::uint32_t height = surface.Height();
    const bool eightBit = bits == 8;
    const std::uint32_t tableSize = eightBit ? kPaletteSize : 0;
    // Counts the bytes of the file, not of the surface: 640 by 480 pixels of 16 bits make 640 *
    // 480 * 3 = 921600.
    const std::uint32_t imageSize = width * height * (eightBit ? 1 : 3);

    LockedSurface locked;
    const std::uint32_t result = surface.Lock(locked);
    if (result != surfaceresult::kOk)
        return result;
    file.reserve(bmp::kHeadersSize + tableSize + imageSize);
    PutHeaders(file, width, height, eightBit ? 8 : 24, tableSize, imageSize);
    if (eightBit) {
        for (const PaletteEntry& e : (palette ? *palette : Palette {}).entries) {
            file.push_back(e.blue);
            file.push_back(e.green);
            file.push_back(e.red);
            file.push_back(0);
        }
    }
    // A 16-bit format with any other code is read with five green bits and red from bit 10.
    const bool rgb565 = PixelFormatCode(format) == 2u;
    // The test comes before the decrement, so the unsigned counter runs from height - 1 down to 0,
    // and a height of 0 writes no rows.
    for (std::uint32_t r = height; r-- > 0;) {
        const std::uint8_t* row = locked.bits + static_cast<std::ptrdiff_t>(r) * locked.pitch;
        for (std::uint32_t x = 0; x < width; ++x) {
            if (eightBit) {
                file.push_back(row[x]);
            } else if (bits == 16) {
                Put16As24(file, ReadPixel(row + 2 * static_cast<std::size_t>(x), 2), rgb565);
            } else {
                const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
                // The masks are not looked at: Rgb24 pixels already lie in memory as blue, green,
                // red, the order the file uses.
                file.insert(file.end(), p, p + 3);
            }
        }
    }
    surface.Unlock();
    return surfaceresult::kOk;
}

} // namespace platform
