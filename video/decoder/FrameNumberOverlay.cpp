/*
 * Writes a picture's number straight into its luminance samples. Stamp splits the number into
 * decimal digits, and DrawCell paints each 8 x 8 cell in full, background included, so nothing of
 * the picture shows through the digits.
 */
#include "video/decoder/FrameNumberOverlay.h"

#include <algorithm>
#include <cstring>

namespace video {

namespace {

// Rows of the ten digits, most significant bit leftmost, and an empty cell.
constexpr std::uint8_t kDigits[10][8] = {
    { 0x3C, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x3C, 0x00 },
    { 0x18, 0x38, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00 },
    { 0x3C, 0x66, 0x06, 0x0C, 0x30, 0x60, 0x7E, 0x00 },
    { 0x3C, 0x66, 0x06, 0x1C, 0x06, 0x66, 0x3C, 0x00 },
    { 0x0C, 0x1C, 0x3C, 0x6C, 0x7E, 0x0C, 0x0C, 0x00 },
    { 0x7E, 0x60, 0x7C, 0x06, 0x06, 0x66, 0x3C, 0x00 },
    { 0x3C, 0x60, 0x7C, 0x66, 0x66, 0x66, 0x3C, 0x00 },
    { 0x7E, 0x06, 0x0C, 0x18, 0x30, 0x30, 0x30, 0x00 },
    { 0x3C, 0x66, 0x66, 0x3C, 0x66, 0x66, 0x3C, 0x00 },
    { 0x3C, 0x66, 0x66, 0x3E, 0x06, 0x0C, 0x38, 0x00 },
};
constexpr std::uint8_t kBlank[8] = {};

void DrawCell(std::uint8_t* at, const std::uint8_t (&glyph)[8])
{
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            at[y * DecodedPicture::kStride + x]
                = glyph[y] & (0x80 >> x) ? FrameNumberOverlay::kInk : FrameNumberOverlay::kPaper;
    }
}

} // namespace

void FrameNumberOverlay::Stamp(DecodedPicture& picture)
{
    if (picture.frameNumber < 0)
        return;
    // Larger numbers show as 999999, which fills the six cells.
    int number = std::min(picture.frameNumber, kLargest);
    int digits[kCells];
    int count = 0;
    // Digits come out lowest first: 120 gives 0, 2, 1 and a count of 3. Testing at the end lets
    // the number 0 still produce one digit.
    do {
        digits[count++] = number % 10;
        number /= 10;
    } while (number > 0 && count < kCells);
    std::uint8_t* luma = picture.Data() + DecodedPicture::kDataAt;
    const bool complete = picture.flags & DecodedPicture::kComplete;
    for (const int place : kPlaces) {
        std::uint8_t* row = luma + place;
        for (int cell = 0; cell < kCells; ++cell) {
            // For 120, cells 0 to 2 are blank and cell 5 takes digits[0].
            const int fromRight = kCells - 1 - cell;
            DrawCell(row + 8 * cell, fromRight < count ? kDigits[digits[fromRight]] : kBlank);
        }
        // Comes after the digits, which would otherwise paint over the bars.
        if (!complete) {
            std::memset(row, kInk, 8 * kCells);
            std::memset(row + 7 * DecodedPicture::kStride, kInk, 8 * kCells);
        }
    }
}

} // namespace video
