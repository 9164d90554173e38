#pragma once

#include <array>
#include <cstdint>

namespace game {

// The players' colours 0 to 7 and the neutral colour 8 of unclaimed tiles; a colour index outside
// 0 to 8 is refused wherever one is read.
inline constexpr std::uint8_t kPlayerColourCount = 8;
inline constexpr std::uint8_t kNeutralColour = 8;

// The names of the player colours, in colour order; the trailing blank is part of each name, so a
// name followed by a hero's word makes a default player name.
inline constexpr std::array<const char*, kPlayerColourCount> kColourNames
    = { "LT BLUE ", "RED ", "PURPLE ", "BLUE ", "YELLOW ", "PINK ", "GREEN ", "ORANGE " };

} // namespace game
