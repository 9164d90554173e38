/*
 * Decodes an uncompressed bitmap held in memory into a DecodedImage. DecodeBmp reads the header
 * fields, checks them against each other and the input length, and only then sizes the output and
 * passes each pixel through DecodePixel. DecodePixel has no bounds checks of its own, so it relies
 * on the stride test made before the loop. ReadBmp wraps the decoding so that a rejected file
 * leaves the output empty.
 */
#include "platform/draw/BmpReader.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/draw/BmpLayout.h"

namespace platform {

namespace {

constexpr std::uint32_t kCompressionNone = 0;

std::uint8_t Widen5(std::uint32_t v)
{
    // Copying the top three bits into the free low ones spreads 0-31 over 0-255: 16 gives 128 | 4
    // = 132. v must not exceed 31.
    return static_cast<std::uint8_t>(v << 3 | v >> 2);
}

std::uint32_t DecodePixel(const std::uint8_t* row, std::uint32_t x, std::uint32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 4: {
        // Two pixels share a byte, the left one in the high half: 0x3A gives 3 for even x and 10
        // for odd x.
        const std::uint8_t b = row[x / 2];
        return x % 2 == 0 ? b >> 4 : b & 0x0F;
    }
    case 8:
        return row[x];
    case 16: {
        const std::uint32_t p = LoadLE16(row + 2 * x);
        return std::uint32_t { Widen5(p >> 10 & 0x1F) } << 16 | std::uint32_t { Widen5(p >> 5 & 0x1F) } << 8
            | Widen5(p & 0x1F);
    }
    default: {
        const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
        return std::uint32_t { p[2] } << 16 | std::uint32_t { p[1] } << 8 | p[0];
    }
    }
}

ImageStatus DecodeBmp(std::span<const std::uint8_t> file, DecodedImage& out)
{
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        return ImageStatus::NotRecognised;
    if (file.size() < bmp::kFileHeaderSize + bmp::kInfoHeaderSize)
        return ImageStatus::Truncated;
    const std::uint32_t pixelOffset = LoadLE32(&file[10]);
    const std::uint32_t headerSize = LoadLE32(&file[14]);
    const auto width = static_cast<std::int32_t>(LoadLE32(&file[18]));
    const auto height = static_cast<std::int32_t>(LoadLE32(&file[22]));
    const std::uint16_t planes = LoadLE16(&file[26]);
    const std::uint16_t bitsPerPixel = LoadLE16(&file[28]);
    const std::uint32_t compression = LoadLE32(&file[30]);
    const std::uint32_t coloursUsed = LoadLE32(&file[46]);

    if (headerSize < bmp::kInfoHeaderSize)
        return ImageStatus::Unsupported;
    if (headerSize > file.size() - bmp::kFileHeaderSize)
        return ImageStatus::Truncated;
    if (planes != 1 || width <= 0 || height == 0)
        return ImageStatus::BadValue;
    if (compression != kCompressionNone)
        return ImageStatus::Unsupported;
    if (bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24)
        return ImageStatus::Unsupported;

    const bool topDown = height < 0;
    // Widened before negating, because the most negative 32-bit height has no positive 32-bit
    // counterpart.
    const std::uint64_t rows = topDown ? -std::int64_t { height } : height;
    const std::uint64_t columns = static_cast<std::uint64_t>(width);

    // The colour table follows the information header and must end before the pixels.
    std::uint64_t colourCount = 0;
    if (bitsPerPixel <= 8) {
        // A stored count of 0 stands for a full table: 16 entries at 4 bits, 256 at 8.
        const std::uint64_t most = std::uint64_t { 1 } << bitsPerPixel;
        colourCount = coloursUsed == 0 ? most : coloursUsed;
        if (colourCount > most)
            return ImageStatus::BadValue;
    }
    const std::uint64_t tableStart = std::uint64_t { bmp::kFileHeaderSize } + headerSize;
    const std::uint64_t tableEnd = tableStart + colourCount * 4;
    if (tableEnd > file.size())
        return ImageStatus::Truncated;
    if (pixelOffset < tableEnd)
        return ImageStatus::BadValue;

    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, which round up to
    // 96, or 12 bytes.
    const std::uint64_t stride = (columns * bitsPerPixel + 31) / 32 * 4;
    // The offset is compared first so that the subtraction cannot wrap.
    if (pixelOffset > file.size() || stride * rows > file.size() - pixelOffset)
        return ImageStatus::Truncated;

    out.width = static_cast<std::uint32_t>(columns);
    out.height = static_cast<std::uint32_t>(rows);
    out.bitsPerPixel = bitsPerPixel;
    out.colours.resize(colourCount);
    for (std::uint64_t i = 0; i < colourCount; ++i) {
        const std::size_t at = tableStart + i * 4;
        // Entries are stored blue, green, red, then a fourth byte that is dropped.
        out.colours[i] = { file[at + 2], file[at + 1], file[at], 0 };
    }
    out.pixels.resize(columns * rows);
    for (std::uint64_t y = 0; y < rows; ++y) {
        // The output has its top row first, so of 3 bottom-up rows, output row 0 comes from stored
        // row 2.
        const std::uint64_t stored = topDown ? y : rows - 1 - y;
        const std::uint8_t* row = file.data() + pixelOffset + stored * stride;
        for (std::uint64_t x = 0; x < columns; ++x)
            out.pixels[y * columns + x] = DecodePixel(row, static_cast<std::uint32_t>(x), bitsPerPixel);
    }
    return ImageStatus::Ok;
}

} // namespace

ImageStatus ReadBmp(std::span<const std::uint8_t> file, DecodedImage& out)
{
    return ReadOrLeaveEmpty(out, [&] { return DecodeBmp(file, out); });
}

} // namespace platform
