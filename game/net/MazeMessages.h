#pragma once

#include <cstddef>
#include <cstdint>

namespace game::maze_message {

// The tile claim: the cell (row x width + column) and the claiming colour.
inline constexpr std::size_t kClaimCell = 4;
inline constexpr std::size_t kClaimColour = 5;

// The cell item request, grant and refusal: the cell, and in the grant the slot of the player who
// takes the item.
inline constexpr std::size_t kItemCell = 4;
inline constexpr std::size_t kItemSlot = 5;

} // namespace game::maze_message
