/*
 * Turns a maze's layout into live objects and takes them apart again. PrepareTile, PlaceWall and
 * PlacePowerUp set pieces up or note them; BuildCells then activates them, UpdateCells runs them,
 * and Clear undoes the whole. The work goes through shared globals: the cell grid, the tile pool,
 * the wall template and the current theme. Tiles are owned here and the grid gets plain pointers
 * to them, while wall pieces are handed over to the grid. Cells are numbered row by row.
 */
#include "game/world/WorldPieces.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/Scene.h"
#include "game/maze/LevelCast.h"
#include "game/maze/Maze.h"
#include "game/world/CellGrid.h"
#include "game/world/CurrentTheme.h"
#include "game/world/MazeFloor.h"
#include "game/world/TilePool.h"
#include "game/world/Wall.h"

namespace game {

WorldPieces::WorldPieces(const Maze& maze)
    : maze_(maze)
{
}

// Clear reads maze_, so the maze must outlive this object.
WorldPieces::~WorldPieces()
{
    Clear();
}

bool WorldPieces::SyncSize()
{
    // The grid is resized only when the size differs. If SetSize reports failure, the callers give
    // up before they touch a cell.
    if (TheCellGrid.Width() != maze_.rules.width || TheCellGrid.Height() != maze_.rules.height)
        return TheCellGrid.SetSize(maze_.rules.width, maze_.rules.height);
    return true;
}

void WorldPieces::PrepareTile(std::size_t cell, const char* modelFile)
{
    if (!SyncSize() || cell >= TheCellGrid.CellCount())
        return;
    std::unique_ptr<Tile>& tile = tiles_[cell];
    // A cell that is prepared again keeps the tile it has.
    if (!tile) {
        tile = TheTilePool.Take();
        if (!tile)
            tile = std::make_unique<Tile>();
    }
    // A pooled tile may still carry the model and colour of its former maze, so these are set
    // however the tile was obtained.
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
    if (cell >= kMaxCells || !IsPlaceablePowerUp(classId, maze_.rules.goalFlags))
        return false;
    // Only the class is noted here; BuildCells makes the object. A refused class leaves an earlier
    // note in place.
    powerUps_[cell] = classId;
    return true;
}

bool WorldPieces::PlaceWall(WallGrid grid, std::size_t cell, std::uint16_t kind, std::uint8_t portal)
{
    // The old piece goes first, so a kind that makes no piece still leaves the edge empty,
    // although the result is false.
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
    // In a grid 10 wide, cell 23 is column 3 of row 2.
    const auto column = static_cast<std::uint32_t>(cell % TheCellGrid.Width());
    const auto row = static_cast<std::uint32_t>(cell / TheCellGrid.Width());
    // Sides 2 and -1 are the edges stored under the cell itself, so the piece lands at the index
    // that ClearWall and GetCell use.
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
    // This is the class noted at loading, not a look at the item the tile now holds.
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
    // From the last cell down: its wall pieces, then its tile's item, then the tile.
    for (std::size_t i = kMaxCells; i-- > 0;) {
        TheCellGrid.TakeWallB(i);
        TheCellGrid.TakeWallA(i);
        if (std::unique_ptr<Tile>& tile = tiles_[i]) {
            // The item comes off before the tile is pooled, or the next maze would receive it with
            // the tile. The move below leaves a null behind, so a second Clear, such as the
            // destructor's, passes over the cell.
            tile->TakeItem();
            tile->Suspend();
            tile->Deactivate();
            TheTilePool.Add(std::move(tile));
        }
    }
    // Until now the grid could still point at tiles that have gone to the pool.
    TheCellGrid.Clear();
    powerUps_.fill(0);
    // The scene was given only a plain pointer, so the node has to leave the graph before the
    // floor is deleted.
    if (floor_ && engine::TheScene)
        engine::TheScene->graph.RemoveNode(floor_.get());
    floor_.reset();
    // This waits until the wall pieces that share the template's models have been taken out.
    DeleteWallTemplate();
    // If another maze has made its own theme current in the meantime, that one stays.
    if (CurrentTheme == maze_.look.theme.Get())
        CurrentTheme = nullptr;
}

void WorldPieces::BuildFloor()
{
    if (!engine::TheScene)
        return;
    floor_ = std::make_unique<MazeFloor>(TheCellGrid);
    engine::TheScene->AddObject(floor_.get());
}

void WorldPieces::BuildCells(LevelCast& cast)
{
    // Theme and template come before the cells, because Wall::Activate looks up theme textures and
    // clones the template.
    CurrentTheme = maze_.look.theme.Get();
    CreateWallTemplate();
    ShowProgress();
    Tile* first = nullptr;
    const std::uint32_t width = TheCellGrid.Width();
    for (std::size_t i = 0; i < TheCellGrid.CellCount(); ++i) {
        const auto column = static_cast<std::uint32_t>(i % width);
        const auto row = static_cast<std::uint32_t>(i / width);
        if (Tile* tile = TheCellGrid.TileAt(i)) {
            // The first tile found is activated in full and the later ones clone it, so first is
            // set only after this choice.
            if (first)
                tile->ActivateAsCloneOf(*first);
            else
                tile->Activate();
            first = first ? first : tile;
            tile->SetColour(kNeutralColour);
            tile->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
            tile->Reset();
            tile->PlaceAtCell(column, row);
            tile->UpdateOverlay();
            tile->overlayTime = Tile::kNoOverlayTime;
        }
        for (Wall* wall : { TheCellGrid.WallAAt(i), TheCellGrid.WallBAt(i) }) {
            if (!wall)
                continue;
            wall->Activate();
            wall->AddToWorld();
            wall->Reset();
            wall->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
        }
    }
    ShowProgress();
    // A second pass adds the items once the tiles are in place to hold them. If the cell has no
    // tile, or the cast makes nothing for the class, the cell stays bare, but PowerUpAt still
    // reports the noted class.
    for (std::size_t i = 0; i < TheCellGrid.CellCount(); ++i) {
        Tile* tile = TheCellGrid.TileAt(i);
        if (!tile || !powerUps_[i])
            continue;
        std::unique_ptr<GameObject3D> item = cast.MakePowerUp(powerUps_[i]);
        if (!item)
            continue;
        item->PlaceAtCell(static_cast<std::uint32_t>(i % width), static_cast<std::uint32_t>(i / width));
        item->Reset();
        tile->SetItem(std::move(item));
    }
}

void WorldPieces::UpdateCells()
{
    TheCellGrid.UpdateWalls();
    for (std::size_t i = 0; i < TheCellGrid.CellCount(); ++i)
        if (Tile* tile = TheCellGrid.TileAt(i))
            tile->Update();
}

// A cell without a tile reads as neutral, and SetTileColour ignores it.
std::uint32_t WorldPieces::GetTileColour(std::size_t cell) const
{
    const Tile* tile = TileAt(cell);
    return tile ? tile->GetOwnerColor() : kNeutralColour;
}

void WorldPieces::SetTileColour(std::size_t cell, std::uint32_t colour)
{
    if (Tile* tile = TileAt(cell))
        tile->SetOwnerColor(colour);
}

} // namespace game
