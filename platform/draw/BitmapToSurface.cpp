/*
 * Copies a decoded picture pixel by pixel into a locked surface, and turns its colour table into a
 * palette. The format and palette checks come before the lock, so their early returns have nothing
 * to unlock. Each pixel then goes one of three ways: its index kept, the nearest palette index, or
 * packed RGB.
 */
#include "platform/draw/BitmapToSurface.h"

#include "platform/draw/PixelConvert.h"

#include <algorithm>

namespace platform {

namespace {

Rgb ColourOf(const DecodedImage& bitmap, std::uint32_t pixel)
{
    // Red lies in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x00FF8040 gives 255, 128, 64.
    if (!bitmap.Indexed())
        return { static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel) };
    // An index past the colour table yields a value-initialised Rgb instead of reading beyond the
    // table.
    if (pixel >= bitmap.colours.size())
        return {};
    const PaletteEntry& e = bitmap.colours[pixel];
    return { e.red, e.green, e.blue };
}

} // namespace

std::uint32_t CopyBitmapToSurface(const DecodedImage& bitmap, Surface& destination, const Palette* destinationPalette)
{
    const PixelFormat format = destination.Format();
    const std::uint32_t bytes = format.BytesPerPixel();
    if (bytes == 0 || bytes > 3)
        return surfaceresult::kInvalidPixelFormat;
    const bool copyIndices = format.Palettised() && bitmap.Indexed();
    // From here on, the nearest-colour branch can dereference destinationPalette; kept indices
    // never consult it.
    if (format.Palettised() && !copyIndices && !destinationPalette)
        return surfaceresult::kNoPalette;

    LockedSurface locked;
    const std::uint32_t result = destination.Lock(locked);
    if (result != surfaceresult::kOk)
        return result;
    const std::uint32_t width = std::min(bitmap.width, destination.Width());
    const std::uint32_t height = std::min(bitmap.height, destination.Height());
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = locked.bits + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        for (std::uint32_t x = 0; x < width; ++x) {
            // Picture rows lie bitmap.width pixels apart even when the surface is narrower, so the
            // cut width must not be used here.
            const std::uint32_t pixel = bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x];
            std::uint32_t value;
            if (copyIndices)
                value = pixel;
            else if (format.Palettised())
                value = NearestPaletteIndex(*destinationPalette, ColourOf(bitmap, pixel));
            else
                value = PackRgb(format, ColourOf(bitmap, pixel));
            WritePixel(row + static_cast<std::size_t>(x) * bytes, bytes, value);
        }
    }
    destination.Unlock();
    return surfaceresult::kOk;
}

Palette PaletteFromBitmap(const DecodedImage& bitmap)
{
    Palette palette;
    const std::size_t count = std::min(bitmap.colours.size(), palette.entries.size());
    std::copy_n(bitmap.colours.begin(), count, palette.entries.begin());
    return palette;
}

} // namespace platform
