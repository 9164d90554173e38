#include "game/world/WorldPieces.h"

#include "engine/core/ProgramGlobals.h"
#include "game/maze/Maze.h"
#include "game/world/CellGrid.h"
#include "game/world/TilePool.h"
#include "game/world/Wall.h"

namespace game {

WorldPieces::WorldPieces(const Maze& maze)
    : maze_(maze)
{
}

WorldPieces::~WorldPieces()
{
    Clear();
}

bool WorldPieces::SyncSize()
{
    if (TheCellGrid.Width() != maze_.width || TheCellGrid.Height() != maze_.height)
        return TheCellGrid.SetSize(maze_.width, maze_.height);
    return true;
}

void WorldPieces::PrepareTile(std::size_t cell, const char* modelFile)
{
    if (!SyncSize() || cell >= TheCellGrid.CellCount())
        return;
    std::unique_ptr<Tile>& tile = tiles_[cell];
    if (!tile) {
        tile = TheTilePool.Take();
        if (!tile)
            tile = std::make_unique<Tile>();
    }
    tile->SetFileName(modelFile);
    tile->SetDescription(engine::ArtFolder.c_str());
    tile->SetColour(kNeutralColour);
    TheCellGrid.SetTile(cell, tile.get());
}

void WorldPieces::SetTileKind(std::size_t cell, std::uint8_t kind)
{
    if (Tile* tile = TileAt(cell))
        tile->SetKind(kind);
}

bool WorldPieces::PlacePowerUp(std::size_t cell, std::uint16_t classId)
{
    if (cell >= kMaxCells || !IsPlaceablePowerUp(classId, maze_.goalFlags))
        return false;
    powerUps_[cell] = classId;
    return true;
}

bool WorldPieces::PlaceWall(WallGrid grid, std::size_t cell, std::uint16_t kind, std::uint8_t portal)
{
    ClearWall(grid, cell);
    if (!SyncSize() || cell >= TheCellGrid.CellCount() || TheCellGrid.Width() == 0)
        return false;
    std::unique_ptr<Wall> piece;
    if (grid == WallGrid::A)
        piece = CreateWallA(kind);
    else
        piece = CreateWallB(kind);
    if (!piece)
        return false;
    piece->portalId = portal;
    const auto column = static_cast<std::uint32_t>(cell % TheCellGrid.Width());
    const auto row = static_cast<std::uint32_t>(cell / TheCellGrid.Width());
    return TheCellGrid.PlaceWall(column, row, std::move(piece), grid == WallGrid::A ? 2 : -1);
}

void WorldPieces::ClearWall(WallGrid grid, std::size_t cell)
{
    if (grid == WallGrid::A)
        TheCellGrid.TakeWallA(cell);
    else
        TheCellGrid.TakeWallB(cell);
}

CellPieces WorldPieces::GetCell(std::size_t cell) const
{
    CellPieces pieces;
    if (cell >= TheCellGrid.CellCount())
        return pieces;
    if (const Tile* tile = tiles_[cell].get())
        pieces.floor = static_cast<std::uint8_t>(tile->kind);
    pieces.item = powerUps_[cell];
    if (const Wall* b = TheCellGrid.WallBAt(cell)) {
        pieces.wallBKind = static_cast<std::uint16_t>(b->kind);
        pieces.wallBPortal = b->portalId;
    }
    if (const Wall* a = TheCellGrid.WallAAt(cell)) {
        pieces.wallAKind = static_cast<std::uint16_t>(a->kind);
        pieces.wallAPortal = a->portalId;
    }
    return pieces;
}

void WorldPieces::Clear()
{
    TheCellGrid.Clear();
    for (auto& tile : tiles_)
        TheTilePool.Add(std::move(tile));
    powerUps_.fill(0);
}

} // namespace game
