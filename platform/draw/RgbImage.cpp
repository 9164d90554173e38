#include "platform/draw/RgbImage.h"

#include "platform/draw/PixelConvert.h"

#include <array>

namespace platform {

namespace {

// The colour of every value of a 1- or 2-byte pixel format, so that a frame converts by lookup.
class ColourTable {
public:
    void Build(const PixelFormat& format, const Palette* palette)
    {
        const std::uint32_t count = format.BytesPerPixel() == 1 ? 256 : 65536;
        if (format.Palettised() || format != format_ || !built_) {
            for (std::uint32_t value = 0; value < count; ++value)
                table_[value] = UnpackPixel(format, value, palette);
        }
        format_ = format;
        built_ = true;
    }
    const Rgb& operator[](std::uint32_t value) const { return table_[value]; }

private:
    std::array<Rgb, 65536> table_ {};
    PixelFormat format_;
    bool built_ = false;
};

} // namespace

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
    thread_local ColourTable table;
    if (bytes < 3)
        table.Build(format, palette);
    image.width = surface.Width();
    image.height = surface.Height();
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    std::uint8_t* out = image.rgb.data();
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* row = locked.bits + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint32_t value = ReadPixel(row + static_cast<std::size_t>(x) * bytes, bytes);
            const Rgb c = bytes < 3 ? table[value] : UnpackPixel(format, value, nullptr);
            *out++ = c.red;
            *out++ = c.green;
            *out++ = c.blue;
        }
    }
    surface.Unlock();
    return surfaceresult::kOk;
}

} // namespace platform
