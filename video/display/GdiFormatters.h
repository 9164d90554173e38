#pragma once

#include "video/display/DisplayBinding.h"

namespace video {

// Converts the picture into the picture bitmap and draws its view onto the window's client area
// through the window's device context (very wide destinations in four strips). Draws nothing
// without a window or a picture bitmap.
void FormatPictureGdi(const DisplayPicture& picture, DisplayBinding& binding);
// Converts the picture into the 16-bit picture bitmap and stretches its view onto the
// destination (moved by the window origin) through the surface's device context; no lock.
void FormatPictureSizedSurface(const DisplayPicture& picture, DisplayBinding& binding);
// Draws nothing: the binding has neither a window nor a surface.
void FormatPictureNone(const DisplayPicture& picture, DisplayBinding& binding);
// Copies an already converted 16-bit picture bitmap into the surface at the destination, after
// the lock protocol; at most the destination's and the bitmap's size.
void CopyBitmapToSurface(const DisplayPicture& picture, DisplayBinding& binding);

// Stretches the picture bitmap's view onto the destination moved by (x, y), through the surface's
// device context.
void StretchViewToSurface(DisplayBinding& binding, int x, int y);

} // namespace video
