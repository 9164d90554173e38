/*
 * Checks the frame number stamped into a picture's luma by reading it back as text. ReadNumber
 * stamps single digits on fresh pictures and compares their shapes with each cell, so no glyph
 * table is repeated here. The tests cover alignment, the upper limit, the bars on incomplete
 * pictures and pictures without a number.
 */
#include "video/decoder/FrameNumberOverlay.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using video::DecodedPicture;
using video::FrameNumberOverlay;

// Reads the cells back: a cell's ink pattern compared with every digit stamped alone.
std::string ReadNumber(const DecodedPicture& picture, int place)
{
    std::string text;
    for (int cell = 0; cell < FrameNumberOverlay::kCells; ++cell) {
        // Cells are 8 pixels wide, and a luma row is 352 bytes.
        const std::uint8_t* at = picture.Data() + DecodedPicture::kDataAt + place + 8 * cell;
        char found = ' ';
        for (int digit = 0; digit < 10; ++digit) {
            DecodedPicture reference;
            reference.frameNumber = digit;
            reference.flags = DecodedPicture::kComplete;
            FrameNumberOverlay::Stamp(reference);
            // A single digit is right-aligned, so its shape is in the last cell. Leaving out a
            // place offset relies on one of kPlaces being 0.
            const std::uint8_t* glyph
                = reference.Data() + DecodedPicture::kDataAt + 8 * (FrameNumberOverlay::kCells - 1);
            bool same = true;
            // Rows 0 and 7 are skipped because incomplete pictures have their bars there.
            for (int y = 1; y < 7 && same; ++y)
                for (int x = 0; x < 8 && same; ++x)
                    same = at[y * 352 + x] == glyph[y * 352 + x];
            if (same) {
                found = static_cast<char>('0' + digit);
                break;
            }
        }
        // A cell that matches no digit stays a space, which is how leading blanks are read.
        text += found;
    }
    return text;
}

TEST(FrameNumberOverlay, NumbersAreRightAlignedAndCapped)
{
    struct Case {
        std::int32_t number;
        const char* shown;
    };
    // Six cells hold at most 999999, so 12,345,678 is capped rather than cut to its last digits.
    const Case cases[] = { { 0, "     0" }, { 417, "   417" }, { 999'999, "999999" }, { 12'345'678, "999999" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        DecodedPicture picture;
        picture.frameNumber = c.number;
        picture.flags = DecodedPicture::kComplete;
        FrameNumberOverlay::Stamp(picture);
        for (const int place : FrameNumberOverlay::kPlaces)
            EXPECT_EQ(ReadNumber(picture, place), c.shown) << place;
    }
}

TEST(FrameNumberOverlay, IncompletePicturesGetBarsAndUnnumberedOnesNothing)
{
    DecodedPicture incomplete;
    incomplete.frameNumber = 5;
    FrameNumberOverlay::Stamp(incomplete);
    const std::uint8_t* luma = incomplete.Data() + DecodedPicture::kDataAt;
    for (const int place : FrameNumberOverlay::kPlaces) {
        // Six cells of 8 pixels make 48, so the bars span the whole number.
        for (int x = 0; x < 48; ++x) {
            EXPECT_EQ(luma[place + x], FrameNumberOverlay::kInk);
            EXPECT_EQ(luma[7 * 352 + place + x], FrameNumberOverlay::kInk);
        }
    }
    DecodedPicture unnumbered;
    FrameNumberOverlay::Stamp(unnumbered);
    // Row 3, column 44 lies inside the last cell, columns 40 to 47, which a stamped number would
    // always fill with a digit.
    EXPECT_EQ(unnumbered.Data()[DecodedPicture::kDataAt + 3 * 352 + 44], 0);
}

} // namespace
