#pragma once

#include "video/display/DisplayBinding.h"

#include <cstdint>
#include <span>

namespace video {

// Bytes of a caller's chroma-key record.
inline constexpr std::size_t kChromaKeyRecordSize = 16;

// Reads a chroma-key record: u32 mode (little-endian); Cr low and high, Cb low and high of the
// block range; Y low and high; Cr low and high, Cb low and high of the pixel range; two unused
// bytes.
ChromaKeySpec ReadChromaKeyRecord(std::span<const std::uint8_t, kChromaKeyRecordSize> record);

} // namespace video
