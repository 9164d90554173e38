#pragma once

#include "game/maze/LevelPieces.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"

namespace game::test {

// The level's pieces as the tiles that a test put in the cell grid: the session scores the
// characters' claims on those tiles and colours them.
class CellGridPieces : public GridPieces {
public:
    bool HasTile(std::size_t cell) const override { return TheCellGrid.TileAt(cell) != nullptr; }
    std::uint32_t GetTileColour(std::size_t cell) const override
    {
        const game::Tile* tile = TheCellGrid.TileAt(cell);
        return tile ? tile->GetOwnerColor() : kNeutralColour;
    }
    void SetTileColour(std::size_t cell, std::uint32_t colour) override
    {
        if (game::Tile* tile = TheCellGrid.TileAt(cell))
            tile->SetOwnerColor(colour);
    }
};

} // namespace game::test
