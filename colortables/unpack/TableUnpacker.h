#pragma once

#include "colortables/unpack/ColourCodes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace colortables {

inline constexpr std::size_t kTableEntries = 64 * 64 * 256;

// Decodes a packed colour table into all kTableEntries entries, in index order. Answers whether
// the stream held every entry and ended in its last byte; on a short stream the remaining
// entries are decoded from zero bits (they repeat the last value) and the answer is false.
bool UnpackTable(
    TableFormat format, std::span<const std::uint8_t> packed, std::span<std::uint16_t, kTableEntries> table);

} // namespace colortables
