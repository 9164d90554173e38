#pragma once

#include "platform/draw/Surface.h"

#include <cstdint>
#include <string_view>

namespace puzzle {

// The fixed font the view's overlay is written in: the 5 x 7 typeface drawn at twice its size in
// cells of 12 x 16 pixels, the same on every machine.
inline constexpr int kOverlayCellWidth = 12;
inline constexpr int kOverlayCellHeight = 16;

inline int OverlayTextWidth(std::string_view text)
{
    return static_cast<int>(text.size()) * kOverlayCellWidth;
}

// Writes `text` with its top left at (x, y) into a 16-bit surface in `colour` (a pixel of the
// surface's format); with `background`, the cells are filled with it first. What falls outside
// the surface is not drawn. Characters outside printable ASCII show as "?".
void DrawOverlayText(platform::MemorySurface& surface, int x, int y, std::string_view text, std::uint16_t colour,
    const std::uint16_t* background = nullptr);

} // namespace puzzle
