#pragma once

#include "colortables/unpack/ColourCodes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ctabpack {

// Encodes a colour table with the move codes of the colour-table libraries: for each entry the
// shortest code that yields it from the previous value (a repeat takes one bit).
std::vector<std::uint8_t> PackTable(colortables::TableFormat format, std::span<const std::uint16_t> table);

} // namespace ctabpack
