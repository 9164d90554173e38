#pragma once

#include "platform/draw/Palette.h"

#include <array>
#include <cstdint>

namespace engine {

// One palette index for every RGB565 colour, for the rasteriser's flat fills.
using ColourTable = std::array<std::uint8_t, 65536>;
extern ColourTable NearestColourTable;

// The entry of the palette nearest to an RGB565 colour by squared distance, from entries 1 to 255
// (entry 0, the transparent black, is never chosen), the lowest index on ties; 0 without a palette.
std::uint8_t FindNearestPaletteIndex(std::uint16_t colour, const platform::Palette* palette);
// The same against the screen's palette.
std::uint8_t FindNearestPaletteIndex(std::uint16_t colour);

// Fills NearestColourTable from the screen's palette.
void BuildNearestColourTable();

// A 0xAARRGGBB colour reduced to RGB565.
constexpr std::uint16_t ToRgb565(std::uint32_t colour)
{
    return static_cast<std::uint16_t>(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) | ((colour >> 3) & 0x001F));
}

} // namespace engine
