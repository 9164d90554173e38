/*
 * Sets single pixels in an in-memory bitmap and stretches parts of it onto a target, converting
 * colours on the way. ReadPixel and WritePixel translate between stored bytes and an Rgb of 0 to
 * 255 per channel, and both SetPixel and StretchBitmap go through them when a conversion is
 * needed. The red mask alone tells the layouts of equal depth apart, so the two helpers must agree
 * on how they read it.
 */
#include "platform/gdi/Bitmap.h"

namespace platform::gdi {
namespace {

struct Rgb {
    int r, g, b;
};

// Repeats the top bits in the low ones so that the full range is reached: 31 gives 248 | 7 = 255,
// where a plain shift would stop at 248. Expand6 does the same, with 63 giving 252 | 3 = 255.
int Expand5(int v)
{
    return v << 3 | v >> 2;
}
int Expand6(int v)
{
    return v << 2 | v >> 4;
}

Rgb ReadPixel(const std::uint8_t* p, const PixelFormat& format)
{
    // A red mask of 0xFF puts red in the first byte; otherwise blue comes first.
    if (format.bitsPerPixel == 24 || format.bitsPerPixel == 32)
        return format.redMask == 0xFF ? Rgb { p[0], p[1], p[2] } : Rgb { p[2], p[1], p[0] };
    // 16-bit pixels are stored low byte first. A red mask of 0xF800 means 5-6-5 bits, and the rest
    // are read as 5-5-5.
    const int v = p[0] | p[1] << 8;
    if (format.redMask == 0xF800)
        return { Expand5(v >> 11 & 31), Expand6(v >> 5 & 63), Expand5(v & 31) };
    return { Expand5(v >> 10 & 31), Expand5(v >> 5 & 31), Expand5(v & 31) };
}

void WritePixel(std::uint8_t* p, const PixelFormat& format, const Rgb& c)
{
    if (format.bitsPerPixel == 24 || format.bitsPerPixel == 32) {
        const bool redFirst = format.redMask == 0xFF;
        p[0] = static_cast<std::uint8_t>(redFirst ? c.r : c.b);
        p[1] = static_cast<std::uint8_t>(c.g);
        p[2] = static_cast<std::uint8_t>(redFirst ? c.b : c.r);
        if (format.bitsPerPixel == 32)
            p[3] = 0;
        return;
    }
    // Low bits are cut off, not rounded. In 5-6-5, (200, 100, 50) becomes 25, 25 and 6, packed as
    // 0xCB26, and reads back as (206, 101, 49).
    const int v = format.redMask == 0xF800 ? (c.r >> 3 << 11 | c.g >> 2 << 5 | c.b >> 3)
                                           : (c.r >> 3 << 10 | c.g >> 3 << 5 | c.b >> 3);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

struct PaletteEntry {
    std::uint8_t index;
    Rgb colour;
};

// The part of the standard palette that plain colours map to.
constexpr PaletteEntry kStandardPalette[] = {
    { 0x00, { 0, 0, 0 } },
    { 0xF9, { 255, 0, 0 } },
    { 0xFA, { 0, 255, 0 } },
    { 0xFC, { 0, 0, 255 } },
    { 0xFF, { 255, 255, 255 } },
};

} // namespace

// Negative sizes become 0. Each row is padded up to a multiple of 4 bytes: 5 pixels of 2 bytes
// need 10 and take 12.
Bitmap::Bitmap(int width, int height, PixelFormat format)
    : width_(width > 0 ? width : 0)
    , height_(height > 0 ? height : 0)
    , format_(format)
    , stride_(static_cast<int>((static_cast<std::uint32_t>(width_) * format.BytesPerPixel() + 3) & ~3u))
    , bits_(static_cast<std::size_t>(stride_) * height_)
{
}

std::int64_t SetPixel(Bitmap& bitmap, int x, int y, std::uint32_t colour)
{
    // Colours are returned as values of 0 or more, so -1 cannot be mistaken for one.
    if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height())
        return -1;
    const Rgb wanted { static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
        static_cast<int>(colour >> 16 & 0xFF) };
    std::uint8_t* p = bitmap.PictureRow(y) + x * static_cast<int>(bitmap.Format().BytesPerPixel());
    Rgb set;
    if (bitmap.Format().Palettised()) {
        const PaletteEntry* best = &kStandardPalette[0];
        // Starts above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry
        // is accepted.
        int bestDistance = 1 << 30;
        for (const PaletteEntry& e : kStandardPalette) {
            const int d = (e.colour.r - wanted.r) * (e.colour.r - wanted.r)
                + (e.colour.g - wanted.g) * (e.colour.g - wanted.g) + (e.colour.b - wanted.b) * (e.colour.b - wanted.b);
            // Squared distance picks the entry: (200, 0, 0) is 40000 from black but 3025 from red,
            // so red wins. On a tie the earlier entry stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = &e;
            }
        }
        *p = best->index;
        set = best->colour;
    } else {
        WritePixel(p, bitmap.Format(), wanted);
        // Read back from the bitmap so that the result shows the precision lost in storing.
        set = ReadPixel(p, bitmap.Format());
    }
    return set.r | set.g << 8 | set.b << 16;
}

void StretchBitmap(const Bitmap& bitmap, const Rect& src, const PixelTarget& target, const Rect& dst)
{
    if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0 || target.bits == nullptr)
        return;
    const bool same = bitmap.Format() == target.format;
    const int bytes = static_cast<int>(bitmap.Format().BytesPerPixel());
    const int targetBytes = static_cast<int>(target.format.BytesPerPixel());
    for (int row = 0; row < dst.height; ++row) {
        const int ty = dst.y + row;
        // Scales from the whole rectangle, so clipping does not shift the picture: stretching 2
        // rows to 4 reads rows 0, 0, 1, 1. The product is taken in long long because it may not
        // fit an int.
        const int sy = src.y + static_cast<int>(static_cast<long long>(row) * src.height / dst.height);
        if (ty < 0 || ty >= target.height || sy < 0 || sy >= bitmap.Height())
            continue;
        const std::uint8_t* from = bitmap.PictureRow(sy);
        std::uint8_t* to = target.bits + static_cast<std::ptrdiff_t>(ty) * target.pitch;
        for (int col = 0; col < dst.width; ++col) {
            const int tx = dst.x + col;
            const int sx = src.x + static_cast<int>(static_cast<long long>(col) * src.width / dst.width);
            if (tx < 0 || tx >= target.width || sx < 0 || sx >= bitmap.Width())
                continue;
            const std::uint8_t* p = from + sx * bytes;
            std::uint8_t* q = to + tx * targetBytes;
            // Equal formats are copied byte for byte, which avoids conversion and keeps palette
            // indexes as they are.
            if (same) {
                for (int i = 0; i < bytes; ++i)
                    q[i] = p[i];
            } else {
                WritePixel(q, target.format, ReadPixel(p, bitmap.Format()));
            }
        }
    }
}

} // namespace platform::gdi
