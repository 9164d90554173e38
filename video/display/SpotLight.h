#pragma once

#include "video/display/DisplayBinding.h"

#include <cstdint>

namespace video {

// Builds the spot-light map: every factor 5 (dim), then a disc of full brightness (64) out to
// three quarters of the radius, falling off to 5 at the radius, centred at (x, y) in destination
// pixels and clipped to the 352 x 240 map. Records the centre and radius in the binding.
// Answers 0, or 0x800F0018 for a radius above 100 (the map then stays dim).
std::int32_t BuildSpotLightMap(DisplayBinding& binding, int x, int y, int radius);

// The brightness of the disc's byte (i, j) for a radius: 64, falling to 5, or 5.
int SpotDiscFactor(int radius, int i, int j);

} // namespace video
