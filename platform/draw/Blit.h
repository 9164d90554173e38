#pragma once

#include "platform/draw/Surface.h"
#include "platform/draw/SurfaceRect.h"

#include <cstdint>

namespace platform {

// Blits between surfaces, with the display driver's results. Rectangles are not clipped: one that
// leaves its surface (or is empty) gives kInvalidRect and nothing is drawn, as on a display
// without a clipper. Source and destination must have the same bytes per pixel
// (kInvalidPixelFormat otherwise); palettised pixels are copied as indices. A surface may be its
// own source; overlapping rectangles copy as if through a scratch copy. Lock results (lost,
// busy) are passed on.

// Sets every pixel of the rectangle (the whole surface when rect is null) to a raw pixel value.
[[nodiscard]] std::uint32_t FillRect(Surface& destination, const SurfaceRect* rect, std::uint32_t colour);

// Copies the source rectangle to (x, y) without scaling. With a source key, pixels whose raw value
// lies in the key's range are left out.
[[nodiscard]] std::uint32_t BltFast(Surface& destination, std::int32_t x, std::int32_t y, Surface& source,
    const SurfaceRect& sourceRect, const ColorKey* sourceKey);

// Copies the source rectangle onto the destination rectangle, scaling with nearest sampling.
[[nodiscard]] std::uint32_t StretchBlt(Surface& destination, const SurfaceRect& destinationRect, Surface& source,
    const SurfaceRect& sourceRect, const ColorKey* sourceKey);

} // namespace platform
