#pragma once

#include "video/display/DisplayBinding.h"

// The formatters that write 16-bit pixels straight into the locked surface, after the lock
// protocol. Pixels go to the destination rectangle moved by the window origin; loop counts use
// whole steps, so a remainder of the destination is left untouched.
namespace video {

// View = destination: rows and columns from the picture's top-left corner (the view's origin is
// not applied), destination width in steps of 8 and height in steps of 2.
void FormatPictureFull16(const DisplayPicture& picture, DisplayBinding& binding);
// The same pixels, with the chroma offsets formed four at a time by saturating byte arithmetic.
void FormatPictureFull16MMX(const DisplayPicture& picture, DisplayBinding& binding);
// Destination twice the view both ways: each row widened from the view's column, written twice.
void FormatPictureDouble16(const DisplayPicture& picture, DisplayBinding& binding);
// View twice the destination: one pixel per 2 x 2 block (its floored average), rows centred.
void FormatPictureHalf16(const DisplayPicture& picture, DisplayBinding& binding);
// A quarter turn counter-clockwise at the same scale: the picture's top-left corner lands at the
// destination's bottom-left corner.
void FormatPictureRotate16(const DisplayPicture& picture, DisplayBinding& binding);
// A quarter turn counter-clockwise at half size.
void FormatPictureRotateHalf16(const DisplayPicture& picture, DisplayBinding& binding);
// Destination twice the view's width at the same height: each row widened.
void FormatPictureWide16(const DisplayPicture& picture, DisplayBinding& binding);
// The widened 176 x 240 view with each luma index scaled by the spot-light map.
void FormatPictureSpot16(const DisplayPicture& picture, DisplayBinding& binding);

} // namespace video
