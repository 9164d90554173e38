/*
 * Builds the picture bitmap and fills it from 4:2:0 pictures, either one pixel a sample or, for a
 * narrow view, at double width. The bitmap keeps a fixed width and only its height follows the
 * picture. Its kind and pixels are set together, and the converters check both before writing, so
 * a call that does not suit the current bitmap leaves its pixels alone.
 */
#include "video/display/PictureBitmap.h"

#include "video/display/Colour24.h"
#include "video/display/WideningRow.h"

#include <algorithm>

namespace video {
namespace {

// Rows of the picture that both the picture and the bitmap hold, in whole row pairs.
int RowPairs(const DisplayPicture& picture, const DisplayBinding& binding)
{
    // Two luma rows share one chroma row, so an odd last row is left out: 241 rows give 120 pairs.
    // Taking the smaller height keeps writes inside a bitmap shorter than the picture.
    return std::min(picture.height, binding.bitmap.pixels.Height()) / 2;
}

} // namespace

void CreatePictureBitmap16(DisplayBinding& binding, int height)
{
    // The pixel format is fixed when the bitmap is built and has to agree with the colour table,
    // whose entries are stored in it unchanged.
    const bool rgb555 = binding.services->IsRgb555();
    binding.bitmap.kind = bitmapkind::k16;
    binding.bitmap.pixels = platform::gdi::Dib(
        kBitmapWidth, height, rgb555 ? platform::PixelFormat::Rgb555() : platform::PixelFormat::Rgb565());
    binding.flags &= ~bindingflag::kOwnPixels;
    binding.spotMapValid = false;
}

void CreatePictureBitmap24(DisplayBinding& binding, int height)
{
    binding.bitmap.kind = bitmapkind::k24;
    binding.bitmap.pixels = platform::gdi::Dib(kBitmapWidth, height, platform::PixelFormat::Rgb24());
    binding.flags &= ~bindingflag::kOwnPixels;
    // A map made for the replaced bitmap must not be applied to the new one.
    binding.spotMapValid = false;
}

void ReleasePictureBitmap(DisplayBinding& binding)
{
    // Kind and pixels are reset in one step, after which the converters return at once.
    binding.bitmap = PictureBitmap {};
}

// The bitmap grows but does not shrink: going from 144 to 240 rows rebuilds it, and going back
// keeps 240. A rebuild discards the old contents, so the picture must be converted again before it
// is shown. With no bitmap, none is created.
void FitPictureBitmap(DisplayBinding& binding, int pictureHeight)
{
    if (binding.bitmap.kind == bitmapkind::k16 && binding.bitmap.pixels.Height() < pictureHeight)
        CreatePictureBitmap16(binding, pictureHeight);
    else if (binding.bitmap.kind == bitmapkind::k24 && binding.bitmap.pixels.Height() < pictureHeight)
        CreatePictureBitmap24(binding, pictureHeight);
}

void ConvertToBitmap16(const DisplayPicture& picture, DisplayBinding& binding)
{
    // Cleared ahead of the checks, so the map is dropped even when nothing is converted.
    binding.spotMapValid = false;
    platform::gdi::Dib& bitmap = binding.bitmap.pixels;
    if (binding.bitmap.kind != bitmapkind::k16 || bitmap.Empty())
        return;
    const std::uint16_t* table = binding.services->colourTable->Entries();
    // Whole groups of 8 only: a picture 350 wide converts 344 columns, and the bitmap's remaining
    // columns keep their contents.
    const int columns = std::min(picture.width, kBitmapWidth) / 8 * 8;
    for (int pair = 0; pair < RowPairs(picture, binding); ++pair) {
        for (int r = 0; r < 2; ++r) {
            const int y = 2 * pair + r;
            std::uint8_t* out = bitmap.PictureRow(y);
            // Cb and Cr select a row of the table and luma indexes it. Halving x gives two
            // neighbouring columns the same chroma sample.
            for (int x = 0; x < columns; ++x)
                Store16(
                    out + 2 * x, ColourRow(table, picture.Cb(x / 2, pair), picture.Cr(x / 2, pair))[picture.Y(x, y)]);
        }
    }
}

void ConvertToBitmap24(const DisplayPicture& picture, DisplayBinding& binding)
{
    platform::gdi::Dib& bitmap = binding.bitmap.pixels;
    if (binding.bitmap.kind != bitmapkind::k24 || bitmap.Empty() || picture.height < 2)
        return;
    // Rounded down to whole chroma pairs, so 351 columns become 350; the 16-bit converter rounds
    // to 8 instead.
    const int columns = std::min(picture.width, kBitmapWidth) / 2 * 2;
    for (int pair = 0; pair < RowPairs(picture, binding); ++pair) {
        for (int r = 0; r < 2; ++r) {
            const int y = 2 * pair + r;
            std::uint8_t* out = bitmap.PictureRow(y);
            for (int x = 0; x < columns; ++x) {
                const Bgr p = ConvertPixel24(picture.Y(x, y), picture.Cb(x / 2, pair), picture.Cr(x / 2, pair));
                out[3 * x] = p.blue;
                out[3 * x + 1] = p.green;
                out[3 * x + 2] = p.red;
            }
        }
    }
}

void ConvertWideToBitmap16(DisplayBinding& binding, const DisplayPicture& picture, int viewX)
{
    platform::gdi::Dib& bitmap = binding.bitmap.pixels;
    // A negative start would put the row pointers before the picture's data.
    if (binding.bitmap.kind != bitmapkind::k16 || bitmap.Empty() || viewX < 0)
        return;
    const std::uint16_t* table = binding.services->colourTable->Entries();
    // 22 groups of 8 source columns, as far as the picture holds them.
    const int columns = std::min(176, (picture.width - viewX) / 8 * 8);
    // At most 120 pairs, or 240 rows. For a view at column 200 of a 352 wide picture, 152 source
    // columns remain, giving 304 pixels a row.
    for (int pair = 0; pair < std::min(120, RowPairs(picture, binding)); ++pair) {
        const std::uint8_t* luma[2];
        int prev[2];
        std::uint8_t* out[2];
        for (int r = 0; r < 2; ++r) {
            const int y = 2 * pair + r;
            luma[r] = picture.luma + y * picture.lumaPitch + viewX;
            // The blend needs the sample to the left of the view; at column 0 the first sample is
            // repeated.
            prev[r] = viewX > 0 ? luma[r][-1] : luma[r][0];
            out[r] = bitmap.PictureRow(y);
        }
        // Both rows go in together because they share chroma, which starts at half the luma
        // column: 88 for a view at 176.
        WidenRowPair(table, luma, prev, picture.cb + pair * picture.chromaPitch + viewX / 2,
            picture.cr + pair * picture.chromaPitch + viewX / 2, columns, out, Unscaled);
    }
}

} // namespace video
