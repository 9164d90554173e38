#pragma once

#include "video/display/DisplayBinding.h"

namespace video {

// Builds the 16-bit picture bitmap (RGB565 or RGB555 as the colour table's format) for a picture
// of the given height; bitmap kind 2.
void CreatePictureBitmap16(DisplayBinding& binding, int height);
// Builds the 24-bit picture bitmap (bytes blue, green, red); bitmap kind 1.
void CreatePictureBitmap24(DisplayBinding& binding, int height);
// Releases the picture bitmap; the binding then has none (kind 0).
void ReleasePictureBitmap(DisplayBinding& binding);
// Rebuilds the picture bitmap, of the same kind, when a picture is taller than it.
void FitPictureBitmap(DisplayBinding& binding, int pictureHeight);

// Converts the whole picture into the 16-bit bitmap from its top-left corner, one pixel a sample.
// Invalidates the spot-light map (its factors are rebuilt before the next spot-light frame).
void ConvertToBitmap16(const DisplayPicture& picture, DisplayBinding& binding);
// The same into the 24-bit bitmap.
void ConvertToBitmap24(const DisplayPicture& picture, DisplayBinding& binding);
// Converts a 176 x 240 view starting at column viewX, widened to 352 pixels a row.
void ConvertWideToBitmap16(DisplayBinding& binding, const DisplayPicture& picture, int viewX);

} // namespace video
