#pragma once

#include <cstdint>

namespace game {

// A tile claim from another machine (the tile-claim message: the cell in byte 4, the colour in
// byte 5). Both come from a peer, so a cell outside the maze or a colour that is no player's is
// refused (false) and nothing changes; otherwise the cell's tile takes the colour.
bool ApplyTileClaim(const std::uint8_t* message);

} // namespace game
