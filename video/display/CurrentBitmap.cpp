/*
 * Resamples the current picture by nearest neighbour and converts its luma and chroma to packed
 * pixels. The arguments are checked first, then the column mapping is worked out once, and each
 * output row only looks up its source row and walks those columns. 24-bit pixels are computed
 * directly, while 16-bit ones come from the colour table shared through the binding's services.
 */
#include "video/display/CurrentBitmap.h"

#include "video/api/Status.h"
#include "video/display/Colour24.h"

#include <vector>

namespace video {

std::int32_t GetCurrentBitmap(
    DisplayBinding& b, std::uint32_t type, std::uint32_t width, std::uint32_t height, std::uint8_t* buffer)
{
    if (b.currentPicture == nullptr)
        return status::kNotOpen;
    if (buffer == nullptr
        || (type != currentbitmap::k24 && type != currentbitmap::kRgb555 && type != currentbitmap::kNothing))
        return status::kInvalidState;
    if (type == currentbitmap::kNothing)
        return status::kSuccess;
    // The cast keeps the sign of the low word: 0x10160 gives 352, while 0xFFFF gives -1 and is
    // refused below.
    const int w = static_cast<std::int16_t>(width & 0xFFFF);
    const int h = static_cast<std::int16_t>(height & 0xFFFF);
    if (w <= 0 || h <= 0)
        return status::kInvalidState;

    const DisplayPicture& p = *b.currentPicture;
    // Source columns for each output column: luma, and chroma from the pairs of output columns.
    std::vector<int> lumaColumn(static_cast<std::size_t>(w));
    std::vector<int> chromaColumn(static_cast<std::size_t>(w));
    // Widening a 352-wide picture to 704, column 5 takes luma 5 * 352 / 704 = 2 and chroma 352 * 2
    // / 704 = 1. The long long product cannot overflow before the division.
    for (int j = 0; j < w; ++j) {
        lumaColumn[static_cast<std::size_t>(j)] = static_cast<int>(static_cast<long long>(j) * p.width / w);
        chromaColumn[static_cast<std::size_t>(j)] = static_cast<int>(static_cast<long long>(p.width) * (j / 2) / w);
    }
    const bool rgb555Table = b.services->IsRgb555();
    // Only the 16-bit path reads the table, so it must be filled before the loop.
    if (type == currentbitmap::kRgb555)
        b.services->LoadColourTable();
    const std::uint16_t* table = b.services->colourTable->Entries();
    const std::size_t bytes = type == currentbitmap::k24 ? 3 : 2;
    for (int i = 0; i < h; ++i) {
        const int lumaRow = static_cast<int>(static_cast<long long>(i) * p.height / h);
        const int chromaRow = static_cast<int>(static_cast<long long>(p.height) * (i / 2) / h);
        // Source row 0 lands in the last output row, h - 1.
        std::uint8_t* out = buffer + static_cast<std::size_t>(h - 1 - i) * w * bytes;
        for (int j = 0; j < w; ++j) {
            const std::uint8_t y = p.Y(lumaColumn[static_cast<std::size_t>(j)], lumaRow);
            const std::uint8_t cb = p.Cb(chromaColumn[static_cast<std::size_t>(j)], chromaRow);
            const std::uint8_t cr = p.Cr(chromaColumn[static_cast<std::size_t>(j)], chromaRow);
            if (type == currentbitmap::k24) {
                const Bgr pixel = ConvertPixel24(y, cb, cr);
                out[3 * j] = pixel.blue;
                out[3 * j + 1] = pixel.green;
                out[3 * j + 2] = pixel.red;
            } else {
                // Chroma truncated to its table step here, not rounded.
                std::uint16_t pixel = table[ColourTableIndex(cr, cb, y)];
                // Turns RGB565 into RGB555 by dropping green's lowest bit: 0xF800 becomes 0x7C00
                // and 0xFFFF becomes 0x7FFF.
                if (!rgb555Table)
                    pixel = static_cast<std::uint16_t>((pixel & 0x1F) | ((pixel >> 1) & 0x7FE0));
                out[2 * j] = static_cast<std::uint8_t>(pixel);
                out[2 * j + 1] = static_cast<std::uint8_t>(pixel >> 8);
            }
        }
    }
    return status::kSuccess;
}

} // namespace video
