// Feeds arbitrary bytes to the bitmap reader and draws what it accepts into a surface.
#include "platform/draw/BitmapToSurface.h"
#include "platform/draw/BmpReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::DecodedImage bitmap;
    // Rejected input is a normal outcome and ends the run quietly.
    if (platform::ReadBmp({ data, size }, bitmap) != platform::ImageStatus::Ok)
        return 0;
    // The product is formed in size_t so that large dimensions do not overflow int. A mismatch
    // traps, which the fuzzer reports as a crash.
    if (bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height)
        __builtin_trap();
    // Two targets cover both kinds of layout: 16-bit colour without a palette, and 8-bit indexes
    // with the palette taken from the picture.
    platform::MemorySurface surface(16, 16, platform::PixelFormat::Rgb565());
    const platform::Palette palette = platform::PaletteFromBitmap(bitmap);
    platform::MemorySurface indexed(16, 16, platform::PixelFormat::Palette8());
    (void)platform::CopyBitmapToSurface(bitmap, surface, nullptr);
    (void)platform::CopyBitmapToSurface(bitmap, indexed, &palette);
    return 0;
}
