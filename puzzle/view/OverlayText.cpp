/*
 * Writes fixed-width text straight into the pixels of a 16-bit surface, one cell per character.
 * Clipping is done per pixel, so text may start or end outside the surface.
 */
#include "puzzle/view/OverlayText.h"

#include "puzzle/view/OverlayGlyphs.h"

#include <cstring>

namespace puzzle {

namespace {

void Plot(platform::MemorySurface& surface, int x, int y, std::uint16_t colour)
{
    if (x < 0 || y < 0 || x >= static_cast<int>(surface.Width()) || y >= static_cast<int>(surface.Height()))
        return;
    std::memcpy(surface.Pixels().data() + static_cast<std::size_t>(y) * surface.Pitch() + x * 2, &colour, 2);
}

} // namespace

void DrawOverlayText(platform::MemorySurface& surface, int x, int y, std::string_view text, std::uint16_t colour,
    const std::uint16_t* background)
{
    if (surface.Format().bitsPerPixel != 16)
        return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int left = x + static_cast<int>(i) * kOverlayCellWidth;
        if (background)
            for (int cy = 0; cy < kOverlayCellHeight; ++cy)
                for (int cx = 0; cx < kOverlayCellWidth; ++cx)
                    Plot(surface, left + cx, y + cy, *background);
        const auto c = static_cast<unsigned char>(text[i]);
        // The byte is made unsigned first, so codes above 127 cannot give a negative index. "A"
        // (65) takes glyph 33, a tab takes that of "?", 31.
        const auto& glyph = kOverlayGlyphs[(c >= 32 && c < 127 ? c : '?') - 32];
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyph[row] & (1 << (4 - col)))
                    for (int d = 0; d < 4; ++d)
                        Plot(surface, left + 1 + col * 2 + d % 2, y + 1 + row * 2 + d / 2, colour);
    }
}

} // namespace puzzle
