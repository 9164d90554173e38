#pragma once

#include "platform/draw/DecodedImage.h"

#include <cstdint>
#include <span>

namespace platform {

// Reads a Windows bitmap file held in memory: an information header of 40 bytes or more,
// uncompressed, 4 or 8 bits with a colour table, or 16 (5 bits a channel) or 24 bits; rows
// bottom-up (positive height) or top-down (negative height). On failure `out` is left empty.
[[nodiscard]] ImageStatus ReadBmp(std::span<const std::uint8_t> file, DecodedImage& out);

} // namespace platform
