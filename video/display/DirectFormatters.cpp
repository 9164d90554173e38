#include "video/display/DirectFormatters.h"

#include "video/display/SpotLight.h"
#include "video/display/SurfaceLock.h"
#include "video/display/WideningRow.h"

#include <algorithm>

namespace video {
namespace {

const std::uint16_t* ColourEntries(const DisplayBinding& binding)
{
    return binding.services->colourTable->Entries();
}

// Whole row pairs of the picture, at most the given count: nothing below the picture is read.
int PairsWithin(const DisplayPicture& picture, int pairs)
{
    return std::max(0, std::min(pairs, picture.height / 2));
}

// Source columns from x that the picture holds, at most count.
int ColumnsWithin(const DisplayPicture& picture, int x, int count)
{
    return std::max(0, std::min(count, picture.width - x));
}

std::uint16_t PixelAt(const std::uint16_t* table, const DisplayPicture& picture, int x, int y, int l)
{
    return ColourRow(table, picture.Cb(x / 2, y / 2), picture.Cr(x / 2, y / 2))[l];
}

// The floored average of the 2 x 2 luma block whose top-left sample is (x, y).
int BlockAverage(const DisplayPicture& picture, int x, int y)
{
    return (picture.Y(x, y) + picture.Y(x + 1, y) + picture.Y(x, y + 1) + picture.Y(x + 1, y + 1)) >> 2;
}

// The sample before column x of a row by the widening rule: its left neighbour, or itself at 0.
int PreviousSample(const std::uint8_t* row, int x)
{
    return x > 0 ? row[x - 1] : row[x];
}

// The widening formatters' common pass: `pairs` row pairs, `columns` source columns from x, each
// widened source row y written to destination row y, or to rows 2y and 2y + 1 when doubled; scale
// maps a luma value for destination row y and column c to its table index.
template <typename Scale>
void FormatWidened(
    const DisplayPicture& picture, DisplayBinding& binding, int x, int columns, int pairs, bool doubled, Scale scale)
{
    if (!LockOutputSurface(picture, binding))
        return;
    const std::uint16_t* table = ColourEntries(binding);
    const int repeat = doubled ? 2 : 1;
    const std::ptrdiff_t twin = doubled ? DestinationPixel(binding, 0, 1) - DestinationPixel(binding, 0, 0) : 0;
    for (int pair = 0; pair < pairs; ++pair) {
        const std::uint8_t* luma[2];
        int prev[2];
        std::uint8_t* out[2];
        for (int r = 0; r < 2; ++r) {
            const std::uint8_t* row = picture.luma + (2 * pair + r) * picture.lumaPitch;
            luma[r] = row + x;
            prev[r] = PreviousSample(row, x);
            out[r] = DestinationPixel(binding, 0, repeat * (2 * pair + r));
        }
        WidenRowPair(
            table, luma, prev, picture.cb + pair * picture.chromaPitch + x / 2,
            picture.cr + pair * picture.chromaPitch + x / 2, columns, out,
            [&](int l, int r, int column) { return scale(l, 2 * pair + r, column); }, twin);
    }
    UnlockOutputSurface(binding);
}

// A lambda rather than a function, so that the widening pass inlines it instead of calling through
// a pointer for every pixel.
constexpr auto kPlain = [](int l, int, int) { return l; };

} // namespace

void FormatPictureFull16(const DisplayPicture& picture, DisplayBinding& binding)
{
    if (!LockOutputSurface(picture, binding))
        return;
    const std::uint16_t* table = ColourEntries(binding);
    const int columns = ColumnsWithin(picture, 0, binding.destination.width / 8 * 8);
    for (int pair = 0; pair < PairsWithin(picture, binding.destination.height / 2); ++pair) {
        const std::uint8_t* cb = picture.cb + pair * picture.chromaPitch;
        const std::uint8_t* cr = picture.cr + pair * picture.chromaPitch;
        for (int y = 2 * pair; y < 2 * pair + 2; ++y) {
            std::uint8_t* out = DestinationPixel(binding, 0, y);
            const std::uint8_t* luma = picture.luma + y * picture.lumaPitch;
            // One chroma pair gives the colours of two neighbouring samples.
            for (int x = 0; x < columns; x += 2) {
                const std::uint16_t* colours = ColourRow(table, cb[x / 2], cr[x / 2]);
                Store16(out + 2 * x, colours[luma[x]]);
                Store16(out + 2 * x + 2, colours[luma[x + 1]]);
            }
        }
    }
    UnlockOutputSurface(binding);
}

void FormatPictureFull16MMX(const DisplayPicture& picture, DisplayBinding& binding)
{
    if (!LockOutputSurface(picture, binding))
        return;
    const std::uint16_t* table = ColourEntries(binding);
    const int columns = ColumnsWithin(picture, 0, binding.destination.width / 8 * 8);
    for (int pair = 0; pair < PairsWithin(picture, binding.destination.height / 2); ++pair) {
        const std::uint8_t* cb = picture.cb + pair * picture.chromaPitch;
        const std::uint8_t* cr = picture.cr + pair * picture.chromaPitch;
        for (int x = 0; x + 8 <= columns; x += 8) {
            // Four chroma pairs: add 2 with unsigned saturation, drop the low two bits, then one
            // multiply-add by 64 (Cb) and 4096 (Cr) gives each pair's table offset.
            std::uint32_t offsets[4];
            for (int k = 0; k < 4; ++k) {
                const unsigned b = std::min(cb[x / 2 + k] + 2, 255) & 0xFC;
                const unsigned r = std::min(cr[x / 2 + k] + 2, 255) & 0xFC;
                offsets[k] = b * 64 + r * 4096;
            }
            for (int y = 2 * pair; y < 2 * pair + 2; ++y) {
                std::uint8_t* out = DestinationPixel(binding, x, y);
                const std::uint8_t* luma = picture.luma + y * picture.lumaPitch + x;
                for (int i = 0; i < 8; ++i)
                    Store16(out + 2 * i, table[offsets[i / 2] + luma[i]]);
            }
        }
    }
    UnlockOutputSurface(binding);
}

void FormatPictureDouble16(const DisplayPicture& picture, DisplayBinding& binding)
{
    const int x = binding.view.x;
    FormatWidened(picture, binding, x, ColumnsWithin(picture, x, binding.view.width / 8 * 8),
        PairsWithin(picture, binding.view.height / 2), true, kPlain);
}

void FormatPictureWide16(const DisplayPicture& picture, DisplayBinding& binding)
{
    const int x = binding.view.x;
    FormatWidened(picture, binding, x, ColumnsWithin(picture, x, binding.view.width / 8 * 8),
        PairsWithin(picture, binding.destination.height / 2), false, kPlain);
}

void FormatPictureSpot16(const DisplayPicture& picture, DisplayBinding& binding)
{
    if (!binding.spotMapValid)
        BuildSpotLightMap(binding, binding.spotX, binding.spotY, binding.spotRadius);
    const int x = binding.view.x & ~1;
    const int columns = std::min(ColumnsWithin(picture, x, binding.view.width / 2 * 2), kSpotMapWidth / 2);
    const int pairs = std::min(PairsWithin(picture, (binding.destination.height + 1) / 2), kSpotMapHeight / 2);
    const std::uint16_t* map = binding.spotMap.data();
    FormatWidened(picture, binding, x, columns, pairs, false,
        [map](int l, int y, int column) { return (l * map[y * kSpotMapWidth + column]) >> 6; });
}

void FormatPictureHalf16(const DisplayPicture& picture, DisplayBinding& binding)
{
    if (!LockOutputSurface(picture, binding))
        return;
    const std::uint16_t* table = ColourEntries(binding);
    const int start = std::max(0, (binding.view.height / 2 - binding.destination.height) / 2);
    const int rows = std::max(0, std::min(binding.destination.height, picture.height / 2 - start));
    const int blocks = std::min(binding.destination.width / 4 * 4, picture.width / 2);
    for (int row = 0; row < rows; ++row) {
        const int pair = start + row;
        std::uint8_t* out = DestinationPixel(binding, 0, row);
        for (int j = 0; j < blocks; ++j)
            Store16(out + 2 * j, PixelAt(table, picture, 2 * j, 2 * pair, BlockAverage(picture, 2 * j, 2 * pair)));
    }
    UnlockOutputSurface(binding);
}

void FormatPictureRotate16(const DisplayPicture& picture, DisplayBinding& binding)
{
    if (!LockOutputSurface(picture, binding))
        return;
    const std::uint16_t* table = ColourEntries(binding);
    const int columns = std::min(binding.view.width / 2 * 2, picture.width);
    const int rows = std::min(binding.view.height / 8 * 8, picture.height);
    const int height = binding.destination.height;
    for (int x = 0; x < std::min(columns, height); ++x) {
        std::uint8_t* out = DestinationPixel(binding, 0, height - 1 - x);
        for (int y = 0; y < std::min(rows, binding.destination.width); ++y)
            Store16(out + 2 * y, PixelAt(table, picture, x, y, picture.Y(x, y)));
    }
    UnlockOutputSurface(binding);
}

void FormatPictureRotateHalf16(const DisplayPicture& picture, DisplayBinding& binding)
{
    if (!LockOutputSurface(picture, binding))
        return;
    const std::uint16_t* table = ColourEntries(binding);
    const int start = std::max(0, (binding.view.height / 2 - binding.destination.width) / 2);
    const int height = binding.destination.height;
    const int blockColumns = std::min(height, picture.width / 2);
    const int blockRows = std::max(0, std::min(binding.destination.width / 2 * 2, picture.height / 2 - start));
    for (int bx = 0; bx < blockColumns; ++bx) {
        std::uint8_t* out = DestinationPixel(binding, 0, height - 1 - bx);
        for (int by = 0; by < blockRows; ++by) {
            const int y = 2 * (start + by);
            Store16(out + 2 * by, PixelAt(table, picture, 2 * bx, y, BlockAverage(picture, 2 * bx, y)));
        }
    }
    UnlockOutputSurface(binding);
}

} // namespace video
