#include "platform/draw/RgbImage.h"

#include "platform/draw/PixelConvert.h"

namespace platform {

std::uint32_t CaptureRgb(Surface& surface, const Palette* palette, RgbImage& image)
{
    image = {};
    const PixelFormat format = surface.Format();
    const std::uint32_t bytes = format.BytesPerPixel();
    if (bytes == 0 || bytes > 3)
        return surfaceresult::kInvalidPixelFormat;
    LockedSurface locked;
    const std::uint32_t result = surface.Lock(locked);
    if (result != surfaceresult::kOk)
        return result;
    image.width = surface.Width();
    image.height = surface.Height();
    image.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* row = locked.bits + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const Rgb c = UnpackPixel(format, ReadPixel(row + static_cast<std::size_t>(x) * bytes, bytes), palette);
            image.rgb.push_back(c.red);
            image.rgb.push_back(c.green);
            image.rgb.push_back(c.blue);
        }
    }
    surface.Unlock();
    return surfaceresult::kOk;
}

} // namespace platform
