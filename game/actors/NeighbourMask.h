#pragma once

#include <cstdint>

namespace game {

class Character;

// The directions 0-7 (bit d for direction d) in which a neighbouring cell of the asker's holds
// another character of the session's slots; with skipCheeseHolder the cheese's holder is not
// counted. While another character stands in the asker's own cell (and the asker comes first of
// the two, or the other is in slot 0), five directions on the other's side block: the choice is
// made once from the two characters' places in the cell and kept in `avoidance` until the asker
// clears it (0), so the two part without changing their minds.
std::uint8_t GetNeighbourMask(const Character& asker, std::uint8_t& avoidance, bool skipCheeseHolder);

} // namespace game
