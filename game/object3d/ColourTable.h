#pragma once

#include "game/object3d/PlayerColours.h"

#include <array>
#include <cstdint>

namespace game {

// The colours the coloured objects show, filled from the player colours at start; a maze theme
// replaces the neutral colour 8.
extern std::array<Rgb, kColourCount> ColourTable;

// The table's entry; an index outside the nine colours reads the neutral colour.
const Rgb& TableColour(std::uint32_t index);

} // namespace game
