/*
 * Turns the pixels of a surface into packed red, green, blue bytes. Both entry points refuse
 * formats outside one to three bytes per pixel and then share Convert, which looks 1- and 2-byte
 * pixels up in a colour table and unpacks 3-byte ones directly. One path locks the surface around
 * the conversion, the other reads a memory surface without locking. The table lives per thread
 * between calls, so successive frames of one 16-bit format reuse it.
 */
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
        // A palettised table is refilled on every call, because the palette's colours can differ
        // while the format compares equal. A 16-bit table is kept until another format arrives.
        if (format.Palettised() || format != format_ || !built_) {
            for (std::uint32_t value = 0; value < count; ++value)
                table_[value] = UnpackPixel(format, value, palette);
        }
        // Recorded for 8-bit formats too: they overwrite the first 256 entries, so a 16-bit format
        // that follows must compare as different and refill the table.
        format_ = format;
        built_ = true;
    }
    const Rgb& operator[](std::uint32_t value) const { return table_[value]; }

private:
    std::array<Rgb, 65536> table_ {};
    PixelFormat format_;
    bool built_ = false;
};

bool Convertible(const PixelFormat& format)
{
    return format.BytesPerPixel() >= 1 && format.BytesPerPixel() <= 3;
}

void Convert(const PixelFormat& format, const Palette* palette, const std::uint8_t* bits, std::int32_t pitch,
    std::uint32_t width, std::uint32_t height, RgbImage& image)
{
    const std::uint32_t bytes = format.BytesPerPixel();
    thread_local ColourTable table;
    if (bytes < 3)
        table.Build(format, palette);
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = image.rgb.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        // The offset is signed, so a negative pitch steps backwards through memory from the top
        // row.
        const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t value = ReadPixel(row + static_cast<std::size_t>(x) * bytes, bytes);
            const Rgb c = bytes < 3 ? table[value] : UnpackPixel(format, value, nullptr);
            *out++ = c.red;
            *out++ = c.green;
            *out++ = c.blue;
        }
    }
}

} // namespace

std::uint32_t CaptureRgb(Surface& surface, const Palette* palette, RgbImage& image)
{
    image = {};
    if (!Convertible(surface.Format()))
        return surfaceresult::kInvalidPixelFormat;
    LockedSurface locked;
    const std::uint32_t result = surface.Lock(locked);
    if (result != surfaceresult::kOk)
        return result;
    Convert(surface.Format(), palette, locked.bits, locked.pitch, surface.Width(), surface.Height(), image);
    surface.Unlock();
    return surfaceresult::kOk;
}

std::uint32_t CopyRgb(const MemorySurface& surface, RgbImage& image)
{
    if (!Convertible(surface.Format())) {
        image = {};
        return surfaceresult::kInvalidPixelFormat;
    }
    Convert(surface.Format(), surface.GetPalette().get(), surface.Pixels().data(), surface.Pitch(), surface.Width(),
        surface.Height(), image);
    return surfaceresult::kOk;
}

} // namespace platform
