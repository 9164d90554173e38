#pragma once

#include <array>
#include <cstdint>

namespace game {

// The players' colours 0 to 7 and the neutral colour 8 of unclaimed tiles; a colour index outside
// 0 to 8 is refused wherever one is read.
inline constexpr std::uint8_t kPlayerColourCount = 8;
inline constexpr std::uint8_t kNeutralColour = 8;
inline constexpr std::size_t kColourCount = 9;

// A colour of the coloured objects, 0 to 1 a channel.
struct Rgb {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    bool operator==(const Rgb&) const = default;
};

// The colours 0 to 8 as the coloured objects start with them (a maze theme replaces the neutral
// one, see ColourTable).
inline constexpr std::array<Rgb, kColourCount> kColourRgb = { {
    { 0.063f, 0.969f, 0.8f },
    { 1.0f, 0.0f, 0.0f },
    { 0.35f, 0.0f, 0.6f },
    { 0.0f, 0.0f, 1.0f },
    { 1.0f, 1.0f, 0.0f },
    { 1.0f, 0.0f, 0.5f },
    { 0.047f, 1.0f, 0.0f },
    { 1.0f, 0.6f, 0.2f },
    { 0.52f, 0.57f, 0.86f },
} };

// The names of the player colours, in colour order; the trailing blank is part of each name, so a
// name followed by a hero's word makes a default player name.
inline constexpr std::array<const char*, kPlayerColourCount> kColourNames
    = { "LT BLUE ", "RED ", "PURPLE ", "BLUE ", "YELLOW ", "PINK ", "GREEN ", "ORANGE " };

} // namespace game
