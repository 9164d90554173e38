#pragma once

#include "platform/draw/DecodedImage.h"

#include <cstdint>
#include <span>

namespace platform {

// Reads a binary portable pixmap ("P6") held in memory: width, height and a largest sample value
// of 1 to 255, separated by white space with "#" comments to the end of a line, then one white
// space character and the samples red, green, blue, top row first. Samples are scaled to 0-255.
// The result is a 24-bit bitmap; on failure `out` is left empty.
[[nodiscard]] ImageStatus ReadPpm(std::span<const std::uint8_t> file, DecodedImage& out);

} // namespace platform
