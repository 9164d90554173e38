/*
 * Chooses the mini-map's colours as red, green and blue bytes and packs them into two tables that
 * share their indices. BuildMapColourTables fills one working list per table, because some entries
 * differ between them, and packs both in one loop at the end. Low resolution, the rasteriser and
 * the pixel format affect only the 16-bit table; the player colours and the theme's first colour
 * go into both.
 */
#include "game/hud/MapColours.h"

#include "engine/render/NearestColour.h"
#include "engine/ui/Color.h"
#include "game/object3d/PlayerColours.h"

namespace game {
namespace {

struct Rgb8 {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The player colours' fractions times 255, truncated.
Rgb8 PlayerColour(std::size_t colour)
{
    // Each fraction must lie between 0 and 1 for the product to fit a byte; 0.5 becomes 127.
    const Rgb& c = kColourRgb[colour];
    return { static_cast<std::uint8_t>(c.red * 255.0), static_cast<std::uint8_t>(c.green * 255.0),
        static_cast<std::uint8_t>(c.blue * 255.0) };
}

Rgb8 FromTheme(const ThemeColour& c)
{
    return { c.red, c.green, c.blue };
}

std::uint16_t Pack16(const Rgb8& rgb, MapFormat format)
{
    const engine::Color colour(rgb.red, rgb.green, rgb.blue, 0);
    switch (format) {
    case MapFormat::Rgb555:
        return colour.ToRGB555();
    case MapFormat::Rgb565:
        return colour.ToRGB565();
    // The nearest-colour table is indexed by an RGB565 pixel, so the colour is packed that way
    // first.
    case MapFormat::PaletteIndex:
        return engine::NearestColourTable[colour.ToRGB565()];
    }
    return 0;
}

std::uint32_t Pack32(const Rgb8& rgb)
{
    return static_cast<std::uint32_t>(rgb.red) << 16 | static_cast<std::uint32_t>(rgb.green) << 8 | rgb.blue;
}

} // namespace

MapColours BuildMapColourTables(const MapColourChoice& choice)
{
    constexpr Rgb8 kSpare { 132, 145, 219 };
    constexpr Rgb8 kBlack { 0, 0, 0 };
    std::array<Rgb8, kMapColoursFilled> colours16 {};
    std::array<Rgb8, kMapColoursFilled> colours32 {};
    for (std::size_t k = 0; k < kPlayerColourCount; ++k)
        colours16[k] = colours32[k] = PlayerColour(k);
    colours16[kMapUnclaimed] = colours32[kMapUnclaimed] = FromTheme(choice.theme[0]);
    if (choice.lowResolution) {
        const std::uint8_t grey = choice.rasteriser ? 10 : 25;
        colours16[kMapWallEdge] = { 255, 255, 255 };
        colours16[kMapOpenEdge] = { grey, grey, grey };
    } else {
        colours16[kMapWallEdge] = FromTheme(choice.theme[1]);
        colours16[kMapOpenEdge] = FromTheme(choice.theme[2]);
    }
    colours32[kMapWallEdge] = { 0xE5, 0xE5, 0xE5 };
    colours32[kMapOpenEdge] = { 0x7F, 0x7F, 0x7F };
    colours16[kMapItem] = colours32[kMapItem] = kBlack;
    const std::uint8_t light = choice.rasteriser ? 204 : 229;
    colours16[kMapPlayerCell] = { light, light, light };
    colours32[kMapPlayerCell] = { 255, 255, 255 };
    for (std::size_t k = kMapPlayerCell + 1; k < kMapColoursFilled; ++k)
        colours16[k] = colours32[k] = kSpare;

    MapColours tables;
    // Slots from kMapColoursFilled on keep the zeros they start with.
    for (std::size_t k = 0; k < kMapColoursFilled; ++k) {
        tables.pixels16[k] = Pack16(colours16[k], choice.format);
        tables.pixels32[k] = Pack32(colours32[k]);
    }
    return tables;
}

} // namespace game
