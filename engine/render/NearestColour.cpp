/*
 * Matches 16-bit colours to palette entries by trying each candidate, and stores the answers for
 * all 65536 colours in a table so that a fill needs one lookup. The table is a snapshot: it must
 * be built again after the screen's palette changes, and without a palette it is filled with 0.
 */
#include "engine/render/NearestColour.h"

#include "engine/core/GlobalState.h"
#include "engine/render/Screen.h"

namespace engine {

ColourTable NearestColourTable {};

namespace {
[[maybe_unused]] const bool kNearestColourRegistered
    = globals::Register({ "NearestColourTable" }, [] { NearestColourTable.fill(0); });
} // namespace

std::uint8_t FindNearestPaletteIndex(std::uint16_t colour, const platform::Palette* palette)
{
    if (!palette)
        return 0;
    // Channels are widened with their low bits left 0, so 0xFFFF becomes 248, 252, 248. An entry
    // of 255, 255, 255 is then at distance 49 + 9 + 49 = 107, not 0.
    const int red = (colour >> 8) & 0xF8;
    const int green = (colour >> 3) & 0xFC;
    const int blue = (colour & 0x1F) * 8;
    int best = 1;
    int bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const platform::PaletteEntry& entry = palette->entries[static_cast<std::size_t>(i)];
        const int dr = entry.red - red;
        const int dg = entry.green - green;
        const int db = entry.blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // The negative start lets entry 1 in whatever its distance.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::uint8_t FindNearestPaletteIndex(std::uint16_t colour)
{
    return FindNearestPaletteIndex(colour, TheScreen().palette.get());
}

void BuildNearestColourTable()
{
    const platform::Palette* palette = TheScreen().palette.get();
    for (std::size_t colour = 0; colour < NearestColourTable.size(); ++colour)
        NearestColourTable[colour] = FindNearestPaletteIndex(static_cast<std::uint16_t>(colour), palette);
}

} // namespace engine
