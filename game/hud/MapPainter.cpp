/*
 * Paints the maze's cells into a locked texture, top row first. PaintMapPixels checks that the
 * whole picture fits before it writes, then gives each cell a square of scale pixels and a strip
 * of edge pixels to its right and below it. The masks decide which pixels of a square show an item
 * or the arrow, and PixelWriter turns a colour index into a pixel of the target's depth.
 */
#include "game/hud/MapPainter.h"

#include <algorithm>
#include <cstring>

namespace game {

const MapMask kMapItemMask = { {
    { 0, 0, 0, 0, 0 },
    { 0, 0, 1, 0, 0 },
    { 0, 1, 1, 1, 0 },
    { 0, 0, 1, 0, 0 },
    { 0, 0, 0, 0, 0 },
} };

// Indexed by heading, then [y][x] with y downwards: mask 0 points down to the next row, mask 2 to
// the right. The ones form the arrow.
const std::array<MapMask, 8> kMapArrowMasks = { {
    { { { 0, 0, 0, 0, 0 }, { 0, 0, 1, 0, 0 }, { 0, 0, 1, 0, 0 }, { 0, 1, 1, 1, 0 }, { 0, 0, 1, 0, 0 } } },
    { { { 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 0 }, { 0, 0, 1, 1, 0 }, { 0, 0, 1, 1, 0 }, { 0, 0, 0, 0, 0 } } },
    { { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 1, 0 }, { 0, 1, 1, 1, 1 }, { 0, 0, 0, 1, 0 }, { 0, 0, 0, 0, 0 } } },
    { { { 0, 0, 0, 0, 0 }, { 0, 0, 1, 1, 0 }, { 0, 0, 1, 1, 0 }, { 0, 1, 0, 0, 0 }, { 0, 0, 0, 0, 0 } } },
    { { { 0, 0, 1, 0, 0 }, { 0, 1, 1, 1, 0 }, { 0, 0, 1, 0, 0 }, { 0, 0, 1, 0, 0 }, { 0, 0, 0, 0, 0 } } },
    { { { 0, 0, 0, 0, 0 }, { 0, 1, 1, 0, 0 }, { 0, 1, 1, 0, 0 }, { 0, 0, 0, 1, 0 }, { 0, 0, 0, 0, 0 } } },
    { { { 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 0 }, { 1, 1, 1, 1, 0 }, { 0, 1, 0, 0, 0 }, { 0, 0, 0, 0, 0 } } },
    { { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 1, 0 }, { 0, 1, 1, 0, 0 }, { 0, 1, 1, 0, 0 }, { 0, 0, 0, 0, 0 } } },
} };

std::uint32_t MapPaintedSide(std::uint32_t cells, std::uint32_t scale, std::uint32_t edge)
{
    return cells * (scale + edge);
}

// Leaves out the strip after the last cell: 16 cells at scale 4 and edge 1 paint 80 pixels and
// show 79. Zero cells are handled apart because the unsigned subtraction would wrap.
std::uint32_t MapShownSide(std::uint32_t cells, std::uint32_t scale, std::uint32_t edge)
{
    return cells == 0 ? 0 : MapPaintedSide(cells, scale, edge) - edge;
}

namespace {

// Writes colour k of the tables at pixel (x, y) in the target's depth.
class PixelWriter {
public:
    PixelWriter(const MapTarget& target, const MapColours& colours)
        : target_(target)
        , colours_(colours)
    {
    }
    void Put(std::uint32_t x, std::uint32_t y, std::uint32_t k) const
    {
        // The pitch counts bytes, so the row is found on a byte pointer and x is scaled by the
        // pixel size below.
        std::uint8_t* row = target_.bits + static_cast<std::ptrdiff_t>(y) * target_.pitch;
        switch (target_.bitsPerPixel) {
        case 8:
            row[x] = static_cast<std::uint8_t>(colours_.pixels16[k]);
            break;
        case 16: {
            const std::uint16_t p = colours_.pixels16[k];
            std::memcpy(row + x * 2, &p, 2);
            break;
        }
        // Only 32 bits arrive here, since PaintMapPixels refuses other depths.
        default: {
            const std::uint32_t p = colours_.pixels32[k];
            std::memcpy(row + x * 4, &p, 4);
            break;
        }
        }
    }

private:
    const MapTarget& target_;
    const MapColours& colours_;
};

} // namespace

bool PaintMapPixels(const MapTarget& target, const MapPicture& picture, const MapColours& colours, std::uint32_t scale,
    std::uint32_t edge)
{
    // Scale may not exceed the mask side because the masks are indexed by the pixel within the
    // cell; a smaller scale uses their upper left part.
    const bool knownDepth = target.bitsPerPixel == 8 || target.bitsPerPixel == 16 || target.bitsPerPixel == 32;
    // The painter writes through the lock pixel by pixel: a texture too small for the maze, or an
    // unknown depth, is left alone rather than written past its end.
    if (!target.bits || !knownDepth || scale == 0 || scale > kMapMaskSide || picture.width * picture.height == 0
        || picture.width * picture.height > MapPicture::kMaxCells
        || MapPaintedSide(picture.width, scale, edge) > target.width
        || MapPaintedSide(picture.height, scale, edge) > target.height
        || target.pitch < static_cast<std::int64_t>(target.width * (target.bitsPerPixel / 8)))
        return false;
    const PixelWriter out(target, colours);
    // Eight steps of 32 make a turn, rounded down: heading 70 picks mask 2.
    const MapMask& arrow = kMapArrowMasks[picture.heading / 32];
    const std::uint32_t step = scale + edge;
    for (std::uint32_t r = 0; r < picture.height; ++r) {
        for (std::uint32_t c = 0; c < picture.width; ++c) {
            const MapCell& cell = picture.cells[r * picture.width + c];
            const bool playerCell = picture.player && picture.player->first == c && picture.player->second == r;
            const std::uint32_t x0 = c * step;
            const std::uint32_t y0 = r * step;
            for (std::uint32_t y = 0; y < scale; ++y) {
                for (std::uint32_t x = 0; x < scale; ++x) {
                    // An owner of 8 or more counts as unclaimed, which keeps the index inside the
                    // filled colours.
                    std::uint32_t k = std::min<std::uint32_t>(cell.owner, kMapUnclaimed);
                    // The arrow is left in the tile's own colour by painting the pixels around it.
                    // This test comes first, so an item in the player's cell shows only where its
                    // mask meets the arrow.
                    if (playerCell && arrow[y][x] == 0)
                        k = kMapPlayerCell;
                    else if (cell.item && kMapItemMask[y][x] == 1)
                        k = kMapItem;
                    out.Put(x0 + x, y0 + y, k);
                }
                // wallA colours the strip to the right of the cell and wallB the one below, so the
                // map's left and top sides get no strip.
                for (std::uint32_t e = 0; e < edge; ++e)
                    out.Put(x0 + scale + e, y0 + y, cell.wallA ? kMapWallEdge : kMapOpenEdge);
            }
            for (std::uint32_t e = 0; e < edge; ++e) {
                for (std::uint32_t x = 0; x < scale; ++x)
                    out.Put(x0 + x, y0 + scale + e, cell.wallB ? kMapWallEdge : kMapOpenEdge);
                for (std::uint32_t x = 0; x < edge; ++x)
                    out.Put(x0 + scale + x, y0 + scale + e, kMapOpenEdge);
            }
        }
    }
    return true;
}

} // namespace game
