/*
 * Hands out spare tiles oldest first; ownership moves in with Add and out again with Take.
 */
#include "game/world/TilePool.h"

#include "engine/core/GlobalState.h"

namespace game {

TilePool TheTilePool;

namespace {
[[maybe_unused]] const bool kTilePoolRegistered = engine::globals::RegisterObject("TheTilePool", TheTilePool);
} // namespace

std::unique_ptr<Tile> TilePool::Take()
{
    if (tiles_.empty())
        return nullptr;
    std::unique_ptr<Tile> tile = std::move(tiles_.front());
    tiles_.pop_front();
    return tile;
}

void TilePool::Add(std::unique_ptr<Tile> tile)
{
    // A null is dropped, so a null from Take means an empty pool.
    if (tile)
        tiles_.push_back(std::move(tile));
}

} // namespace game
