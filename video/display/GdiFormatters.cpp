/*
 * Draws by way of the picture bitmap. The picture is converted into it, unless a frame render has
 * already filled it, and the view is then stretched through a device context of the window or the
 * surface. CopyBitmapToSurface is the exception: it converts nothing and copies rows into the
 * locked surface without scaling.
 */
#include "video/display/GdiFormatters.h"

#include "platform/gdi/SurfaceDC.h"
#include "video/display/PictureBitmap.h"
#include "video/display/SurfaceLock.h"

#include <algorithm>
#include <cstring>

namespace video {
namespace {

// Destinations at least this wide are stretched in four vertical strips.
constexpr int kStripWidth = 1300;
// A destination 1400 wide fed from a 352 wide view gives strips of 350 pixels, taken from 88 view
// columns each.
constexpr int kStrips = 4;

} // namespace

void FormatPictureGdi(const DisplayPicture& picture, DisplayBinding& binding)
{
    platform::gdi::OutputWindow* window = binding.window;
    if (window == nullptr || binding.bitmap.kind == bitmapkind::kNone || binding.bitmap.pixels.Empty())
        return;
    // The client area is read again because the window may have changed size since the formatter
    // was chosen. An empty area returns before any conversion work.
    binding.destination = { 0, 0, window->ClientWidth(), window->ClientHeight() };
    if (binding.destination.width == 0 || binding.destination.height == 0)
        return;
    // This is a copy, so setting x to 0 below leaves the binding's own view where it was.
    platform::gdi::PixelBox view = binding.view;
    // Only this mode converts. In the others the bitmap holds a frame prepared by
    // RenderFrameBegin, perhaps with outlines drawn on it, and converting again would wipe them
    // out.
    if (binding.renderMode == rendermode::kFormat) {
        if (binding.bitmap.kind == bitmapkind::k16)
            ConvertToBitmap16(picture, binding);
        else
            ConvertToBitmap24(picture, binding);
    } else if (binding.renderMode == rendermode::kWideBitmapReady) {
        view.x = 0; // the bitmap already starts at the view
    }
    platform::gdi::PixelTarget target;
    if (!window->GetDC(target))
        return;
    const platform::gdi::PixelBox& dest = binding.destination;
    if (dest.width >= kStripWidth) {
        const int destStrip = dest.width / kStrips;
        const int viewStrip = view.width / kStrips;
        for (int i = 0; i < kStrips; ++i) {
            platform::gdi::StretchBitmap(binding.bitmap.pixels,
                { view.x + i * viewStrip, view.y, viewStrip, view.height }, target,
                { dest.x + i * destStrip, dest.y, destStrip, dest.height });
        }
    } else {
        platform::gdi::StretchBitmap(binding.bitmap.pixels, view, target, dest);
    }
    // Pairs with the successful GetDC; the earlier returns happen before a context is held.
    window->ReleaseDC();
}

void FormatPictureSizedSurface(const DisplayPicture& picture, DisplayBinding& binding)
{
    ConvertToBitmap16(picture, binding);
    StretchViewToSurface(binding, binding.originX, binding.originY);
}

void FormatPictureNone(const DisplayPicture&, DisplayBinding&) { }

void CopyBitmapToSurface(const DisplayPicture& picture, DisplayBinding& binding)
{
    if (binding.bitmap.kind != bitmapkind::k16 || binding.bitmap.pixels.Empty())
        return;
    // DestinationPixel depends on this lock. When it fails nothing is held, so there is nothing to
    // unlock.
    if (!LockOutputSurface(picture, binding))
        return;
    const platform::gdi::Dib& bitmap = binding.bitmap.pixels;
    // A 400 x 300 destination and a 352 x 240 bitmap give 352 columns and 240 rows. The copy goes
    // row by row because the two sides have their own pitches, at two bytes a pixel.
    const int columns = std::min({ binding.destination.width, kBitmapWidth, bitmap.Width() });
    const int rows = std::min(binding.destination.height, bitmap.Height());
    for (int y = 0; y < rows; ++y)
        std::memcpy(DestinationPixel(binding, 0, y), bitmap.PictureRow(y), 2 * static_cast<std::size_t>(columns));
    UnlockOutputSurface(binding);
}

// The view is used in picture coordinates, so the bitmap must hold the whole picture from its
// top-left corner, as ConvertToBitmap16 leaves it.
void StretchViewToSurface(DisplayBinding& binding, int x, int y)
{
    if (binding.surface == nullptr || binding.bitmap.pixels.Empty())
        return;
    platform::gdi::SurfaceDC dc(*binding.surface);
    if (!dc.Ok())
        return;
    const platform::gdi::PixelBox& d = binding.destination;
    platform::gdi::StretchBitmap(
        binding.bitmap.pixels, binding.view, dc.Target(), { d.x + x, d.y + y, d.width, d.height });
}

} // namespace video
