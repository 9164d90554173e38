/*
 * Paints a small arrow from a character picture into a 16-bit surface, pixel by pixel. The
 * picture's top left character is the tip, so it lands exactly on the given point.
 */
#include "puzzle/view/PointerIcon.h"

#include <array>
#include <cstring>

namespace puzzle {

namespace {

// '#' outline (black), 'o' body (white), '.' transparent.
constexpr std::array<const char*, 16> kArrow = {
    "#...........",
    "##..........",
    "#o#.........",
    "#oo#........",
    "#ooo#.......",
    "#oooo#......",
    "#ooooo#.....",
    "#oooooo#....",
    "#ooooooo#...",
    "#oooooooo#..",
    "#ooooo#####.",
    "#oo#oo#.....",
    "#o#.#oo#....",
    "##..#oo#....",
    "#....#oo#...",
    ".....####...",
};

} // namespace

void DrawPointerIcon(platform::MemorySurface& surface, int x, int y)
{
    if (surface.Format().bitsPerPixel != 16)
        return;
    for (int row = 0; row < static_cast<int>(kArrow.size()); ++row)
        for (int col = 0; kArrow[row][col] != '\0'; ++col) {
            const char c = kArrow[row][col];
            const int px = x + col;
            const int py = y + row;
            // The test is made per pixel, so an arrow partly over an edge still shows its inner
            // part, and no write goes outside the surface.
            if (c == '.' || px < 0 || py < 0 || px >= static_cast<int>(surface.Width())
                || py >= static_cast<int>(surface.Height()))
                continue;
            // All bits clear or all set is black or white in 5-5-5 as in 5-6-5, so the masks need
            // not be read.
            const std::uint16_t colour = c == '#' ? 0x0000 : 0xFFFF;
            std::memcpy(surface.Pixels().data() + static_cast<std::size_t>(py) * surface.Pitch() + px * 2, &colour, 2);
        }
}

} // namespace puzzle
