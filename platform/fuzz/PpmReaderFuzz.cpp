// Feeds arbitrary bytes to the pixmap reader.
#include "platform/draw/PpmReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::DecodedImage bitmap;
    // Traps just when an accepted picture holds a pixel count other than width times height; a
    // rejected file is a normal outcome.
    if (platform::ReadPpm({ data, size }, bitmap) == platform::ImageStatus::Ok
        && bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height)
        __builtin_trap();
    return 0;
}
