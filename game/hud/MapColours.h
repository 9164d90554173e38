#pragma once

#include "game/files/Theme.h"

#include <array>
#include <cstdint>

namespace game {

// The mini-map's colours by index: 0-7 the players' tiles, then these.
inline constexpr std::uint32_t kMapUnclaimed = 8;
inline constexpr std::uint32_t kMapWallEdge = 9;
inline constexpr std::uint32_t kMapOpenEdge = 10; // also the corners between cells
inline constexpr std::uint32_t kMapItem = 11;
inline constexpr std::uint32_t kMapPlayerCell = 12; // around the arrow
inline constexpr std::size_t kMapColourSlots = 32;
inline constexpr std::size_t kMapColoursFilled = 16;

// How the 16-bit table holds its colours: pixels of the map texture's format, or, when the engine's
// rasteriser draws the 8-bit palette display, palette indices.
enum class MapFormat { Rgb555, Rgb565, PaletteIndex };

struct MapColours {
    std::array<std::uint16_t, kMapColourSlots> pixels16 {};
    std::array<std::uint32_t, kMapColourSlots> pixels32 {}; // 0x00RRGGBB
};

// What the colours depend on: the texture's format, the layout, the render mode and the maze
// theme's three colours.
struct MapColourChoice {
    MapFormat format = MapFormat::Rgb565;
    bool lowResolution = false;
    bool rasteriser = false;
    std::array<ThemeColour, 3> theme {};
};

// Entries 0-15 of both tables; a palette index is the screen palette's entry nearest to the colour
// (NearestColourTable).
MapColours BuildMapColourTables(const MapColourChoice& choice);

} // namespace game
