#pragma once

#include "game/hud/MapColours.h"

#include <array>
#include <cstdint>
#include <optional>

namespace game {

// What the mini-map shows of one cell.
struct MapCell {
    std::uint8_t owner = 8; // the tile's owner colour: 0-7 a player, 8 nobody
    bool item = false; // an item lies on the tile
    bool wallA = false; // a wall piece on the edge to the next column
    bool wallB = false; // a wall piece on the edge to the next row
};

// The maze as the mini-map paints it: cell (c, r) is cells[r x width + c].
struct MapPicture {
    static constexpr std::size_t kMaxCells = 256;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::array<MapCell, kMaxCells> cells {};
    // The local player's cell and heading byte, when there is a local player.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> player;
    std::uint8_t heading = 0;
};

// The map texture's memory as its lock gave it.
struct MapTarget {
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::uint32_t bitsPerPixel = 16; // 8, 16 or 32
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Pixels per cell side the masks cover.
inline constexpr std::uint32_t kMapMaskSide = 5;
using MapMask = std::array<std::array<std::uint8_t, kMapMaskSide>, kMapMaskSide>;
extern const MapMask kMapItemMask;
// The arrow cut out of the local player's cell, by heading / 32: 0 towards the next row (down in
// the texture), 2 towards the next column (right), 4 and 6 the other way.
extern const std::array<MapMask, 8> kMapArrowMasks;

// The painted part of the texture: width x (scale + edge) by height x (scale + edge) pixels.
std::uint32_t MapPaintedSide(std::uint32_t cells, std::uint32_t scale, std::uint32_t edge);
// The part shown, without the last edge.
std::uint32_t MapShownSide(std::uint32_t cells, std::uint32_t scale, std::uint32_t edge);

// Paints every cell: its owner's colour, the item mark, the local player's light cell with its
// arrow, and the edge lines to the next column and row (the wall colour where a wall piece
// stands). Colours come from the 32-bit table on 32-bit targets, from the low byte of the 16-bit
// table on 8-bit ones and from the 16-bit table otherwise. False, painting nothing, when the
// painted part would not fit the target, the scale exceeds the masks, or the depth is unknown.
bool PaintMapPixels(const MapTarget& target, const MapPicture& picture, const MapColours& colours, std::uint32_t scale,
    std::uint32_t edge);

} // namespace game
