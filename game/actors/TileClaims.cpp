/*
 * Turns two bytes of a received message into a tile's new owner colour, checking both before the
 * grid is touched.
 */
#include "game/actors/TileClaims.h"

#include "game/object3d/PlayerColours.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"

namespace game {

bool ApplyTileClaim(const std::uint8_t* message)
{
    const std::uint32_t cell = message[4];
    const std::uint32_t colour = message[5];
    if (cell >= TheCellGrid.CellCount() || colour >= kPlayerColourCount)
        return false;
    Tile* tile = TheCellGrid.TileAt(cell);
    // A cell within range may still have no tile.
    if (!tile)
        return false;
    tile->SetOwnerColor(colour);
    return true;
}

} // namespace game
