#pragma once

#include "platform/draw/Palette.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <vector>

namespace platform {

// Encodes a surface as a screen-shot bitmap file: a 14-byte file header and a 40-byte information
// header whose pixels-per-metre fields hold the width and the height, then, for a palettised
// surface, 8 bits with the palette's 256 entries (blue, green, red, 0; all black without a
// palette), otherwise 24 bits (a 16-bit pixel widened with 255/31 per 5-bit channel, truncated,
// so 31 gives 254 while a full green gives 255). Rows go bottom row first, without padding.
// Answers the surface's lock result (the file is then empty) or kInvalidPixelFormat for a depth
// other than 8, 16 or 24.
[[nodiscard]] std::uint32_t EncodeScreenShot(Surface& surface, const Palette* palette, std::vector<std::uint8_t>& file);

} // namespace platform
