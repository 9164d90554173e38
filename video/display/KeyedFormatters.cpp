/*
 * Doubles the view's width straight into the locked 16-bit surface while testing it against the
 * chroma-key ranges. Both formatters run the same loop and differ only in whether keyed pixels are
 * filled or skipped. Chroma is tested once for each 2 x 2 luma block, and luma is consulted only
 * where the chroma alone does not decide. IsChromaKeyed puts one sample through the same tests
 * without drawing.
 */
#include "video/display/KeyedFormatters.h"

#include "video/display/SurfaceLock.h"
#include "video/display/WideningRow.h"

#include <algorithm>

namespace video {
namespace {

constexpr std::uint16_t kBlockFill = 0xF01F;
constexpr std::uint16_t kPixelFill = 0xF000;

// Bounds are inclusive at both ends, here and in the two tests below; a low bound above its high
// bound matches nothing.
bool InBlockRange(const ChromaKeySpec& key, int cr, int cb)
{
    return cr >= key.blockCrLow && cr <= key.blockCrHigh && cb >= key.blockCbLow && cb <= key.blockCbHigh;
}

bool InPixelRange(const ChromaKeySpec& key, int cr, int cb)
{
    return cr >= key.pixelCrLow && cr <= key.pixelCrHigh && cb >= key.pixelCbLow && cb <= key.pixelCbHigh;
}

bool InLumaRange(const ChromaKeySpec& key, int y)
{
    return y >= key.yLow && y <= key.yHigh;
}

void FormatKeyed(const DisplayPicture& picture, DisplayBinding& binding, bool fill)
{
    if (!LockOutputSurface(picture, binding))
        return;
    const ChromaKeySpec& key = binding.chromaKey;
    const std::uint16_t* table = binding.services->colourTable->Entries();
    // Rounded down to even because a chroma sample covers two luma columns: a view at column 7
    // starts at 6, with chroma column 3.
    const int x0 = binding.view.x & ~1;
    // Limited by what the picture still holds: a 176 wide view at column 200 of a 352 wide picture
    // gives min(88, 76) = 76 blocks. A view starting past the picture gives 0.
    const int blocks = std::max(0, std::min(binding.view.width / 2, (picture.width - x0) / 2));
    const int pairs = std::max(0, std::min(binding.destination.height / 2, picture.height / 2));
    for (int pair = 0; pair < pairs; ++pair) {
        const std::uint8_t* rows[2] = { picture.luma + 2 * pair * picture.lumaPitch + x0,
            picture.luma + (2 * pair + 1) * picture.lumaPitch + x0 };
        // The sample left of the view seeds the first blend. At column 0 there is none, so the
        // first sample stands in for its own neighbour.
        int prev[2] = { x0 > 0 ? rows[0][-1] : rows[0][0], x0 > 0 ? rows[1][-1] : rows[1][0] };
        for (int b = 0; b < blocks; ++b) {
            const int cb = picture.Cb(x0 / 2 + b, pair);
            const int cr = picture.Cr(x0 / 2 + b, pair);
            const bool blockKeyed = InBlockRange(key, cr, cb);
            // The block range takes precedence; the pixel range matters only for blocks it did not
            // key.
            const bool pixelTest = !blockKeyed && InPixelRange(key, cr, cb);
            const std::uint16_t* colours
                = ColourRow(table, static_cast<std::uint8_t>(cb), static_cast<std::uint8_t>(cr));
            for (int r = 0; r < 2; ++r) {
                // With a previous sample of 100, then 110 and 120, the four lumas are 105, 110,
                // 115 and 120.
                const int a = rows[r][2 * b];
                const int c = rows[r][2 * b + 1];
                // The four lookups of this block row: widened, plain, widened, plain.
                const int lumas[4] = { (prev[r] + a) >> 1, a, (a + c) >> 1, c };
                // Carried into the next block even when this one is keyed, so the blend beside a
                // keyed block still uses the picture's real luma.
                prev[r] = c;
                std::uint8_t* out = DestinationPixel(binding, 4 * b, 2 * pair + r);
                // Blended lumas are tested by their own value. In a pixel-range block with a luma
                // range of 100 to 112, lumas 105 and 110 are keyed while 115 and 120 are drawn.
                for (int i = 0; i < 4; ++i) {
                    if (blockKeyed) {
                        if (fill)
                            Store16(out + 2 * i, kBlockFill);
                    } else if (pixelTest && InLumaRange(key, lumas[i])) {
                        if (fill)
                            Store16(out + 2 * i, kPixelFill);
                    } else {
                        Store16(out + 2 * i, colours[lumas[i]]);
                    }
                }
            }
        }
    }
    UnlockOutputSurface(binding);
}

} // namespace

void FormatPictureWideKeyed16(const DisplayPicture& picture, DisplayBinding& binding)
{
    FormatKeyed(picture, binding, false);
}

void FormatPictureWideFilled16(const DisplayPicture& picture, DisplayBinding& binding)
{
    FormatKeyed(picture, binding, true);
}

bool IsChromaKeyed(const DisplayBinding& binding, std::uint8_t y, std::uint8_t cr, std::uint8_t cb)
{
    const ChromaKeySpec& key = binding.chromaKey;
    return InBlockRange(key, cr, cb) || (InPixelRange(key, cr, cb) && InLumaRange(key, y));
}

} // namespace video
