/*
 * Draws single pixels into a bottom-up bitmap and stretches parts of it onto a target surface.
 * Colour work is left to the shared pixel helpers: bytes are read to a packed value, unpacked to
 * an Rgb, and packed again for the destination. PictureRow hides the reversed row order, so both
 * functions count rows from the top. The palette is built once and shared by all bitmaps.
 */
#include "platform/gdi/Dib.h"

#include "platform/draw/PixelConvert.h"

#include <algorithm>

namespace platform::gdi {
namespace {

// The part of the standard palette that plain colours map to: black, red, green, blue and white
// at their usual indexes; every other entry stays black.
const Palette& StandardPalette()
{
    // Built on the first call and constant afterwards, so the references handed out stay valid
    // until the program ends.
    static const Palette palette = [] {
        Palette p;
        p.entries[0xF9] = { 255, 0, 0, 0 };
        p.entries[0xFA] = { 0, 255, 0, 0 };
        p.entries[0xFC] = { 0, 0, 255, 0 };
        p.entries[0xFF] = { 255, 255, 255, 0 };
        return p;
    }();
    return palette;
}

} // namespace

// Members are initialised in their declared order, so stride_ can use width_ and format, and bits_
// can use stride_ and height_; reordering the fields would break this. Three 24-bit pixels take 9
// bytes and are padded to 12.
Dib::Dib(int width, int height, PixelFormat format)
    : width_(width > 0 ? width : 0)
    , height_(height > 0 ? height : 0)
    , format_(format)
    , stride_(static_cast<int>((static_cast<std::uint32_t>(width_) * format.BytesPerPixel() + 3) & ~3u))
    , bits_(static_cast<std::size_t>(stride_) * height_)
{
}

std::int64_t SetPixel(Dib& bitmap, int x, int y, std::uint32_t colour)
{
    if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height())
        return -1;
    const PixelFormat& format = bitmap.Format();
    const std::uint32_t bytes = format.BytesPerPixel();
    // Red is the lowest byte of the colour and the top byte is ignored, so 0x000000FF is pure red.
    const Rgb wanted { static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
        static_cast<std::uint8_t>(colour >> 16) };
    std::uint8_t* p = bitmap.PictureRow(y) + x * static_cast<int>(bytes);
    const std::uint32_t value
        = format.Palettised() ? NearestPaletteIndex(StandardPalette(), wanted) : PackRgb(format, wanted);
    WritePixel(p, bytes, value);
    // The stored value is decoded again, so the caller learns the colour the format could hold and
    // not the one asked for.
    const Rgb set = UnpackPixel(format, ReadPixel(p, bytes), &StandardPalette());
    return set.red | set.green << 8 | set.blue << 16;
}

void StretchBitmap(const Dib& bitmap, const PixelBox& src, const PixelTarget& target, const PixelBox& dst)
{
    if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0 || target.bits == nullptr)
        return;
    const bool same = bitmap.Format() == target.format;
    const std::uint32_t bytes = bitmap.Format().BytesPerPixel();
    const std::uint32_t targetBytes = target.format.BytesPerPixel();
    for (int row = 0; row < dst.height; ++row) {
        const int ty = dst.y + row;
        // Rounds down to a source row: shrinking 4 rows to 2 reads rows 0 and 2. Dividing by
        // dst.height relies on the size check above.
        const int sy = src.y + static_cast<int>(static_cast<long long>(row) * src.height / dst.height);
        // Each row is tested by itself, so a rectangle partly outside still draws its visible part
        // at the right scale; columns are handled likewise.
        if (ty < 0 || ty >= target.height || sy < 0 || sy >= bitmap.Height())
            continue;
        const std::uint8_t* from = bitmap.PictureRow(sy);
        std::uint8_t* to = target.bits + static_cast<std::ptrdiff_t>(ty) * target.pitch;
        for (int col = 0; col < dst.width; ++col) {
            const int tx = dst.x + col;
            const int sx = src.x + static_cast<int>(static_cast<long long>(col) * src.width / dst.width);
            if (tx < 0 || tx >= target.width || sx < 0 || sx >= bitmap.Width())
                continue;
            const std::uint8_t* p = from + sx * static_cast<int>(bytes);
            std::uint8_t* q = to + tx * static_cast<int>(targetBytes);
            // Between equal formats the raw bytes are copied, so 8-bit indexes pass through
            // without a palette lookup.
            if (same) {
                std::copy_n(p, bytes, q);
            } else {
                const Rgb colour = UnpackPixel(bitmap.Format(), ReadPixel(p, bytes), &StandardPalette());
                WritePixel(q, targetBytes, PackRgb(target.format, colour));
            }
        }
    }
}

} // namespace platform::gdi
