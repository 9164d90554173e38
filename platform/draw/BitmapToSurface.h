#pragma once

#include "platform/draw/DecodedImage.h"
#include "platform/draw/Palette.h"
#include "platform/draw/Surface.h"

#include <cstdint>

namespace platform {

// Draws a picture into a surface at (0, 0), converting to the surface's pixel format; only the
// part that both cover is drawn. An indexed picture goes into a palettised surface index for
// index; a true-colour one takes the nearest colour of `destinationPalette` (kNoPalette without
// one). Lock results are passed on.
[[nodiscard]] std::uint32_t CopyBitmapToSurface(
    const DecodedImage& bitmap, Surface& destination, const Palette* destinationPalette);

// The picture's colour table as a palette (entries past the table stay black).
Palette PaletteFromBitmap(const DecodedImage& bitmap);

} // namespace platform
