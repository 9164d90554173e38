#pragma once

#include "platform/draw/Surface.h"

namespace puzzle {

// Draws the game's own mouse pointer, an arrow with its tip at (x, y), into a 16-bit surface;
// used where the system pointer cannot show over the game's frames.
void DrawPointerIcon(platform::MemorySurface& surface, int x, int y);

} // namespace puzzle
