#pragma once

#include "game/world/Tile.h"

#include <deque>
#include <memory>

namespace game {

// Tiles given back when a maze is left, taken again by the next maze's loader before it makes new
// ones. The application empties it when it ends.
class TilePool {
public:
    // The first pooled tile; null when the pool is empty.
    std::unique_ptr<Tile> Take();
    void Add(std::unique_ptr<Tile> tile);
    std::size_t Count() const { return tiles_.size(); }
    void Clear() { tiles_.clear(); }

private:
    std::deque<std::unique_ptr<Tile>> tiles_;
};

extern TilePool TheTilePool;

} // namespace game
