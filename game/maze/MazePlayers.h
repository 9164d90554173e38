#pragma once

#include "game/maze/PlayerSlot.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace game {

// The players of the session and their standing: the slots, which one plays at this machine, the
// start cells the maze offers, who leads and who won, and which slot owns each colour.
struct MazePlayers {
    static constexpr std::size_t kMaxSlots = maze_body::kSlotCount;
    // Slot index that means "nobody" and the forced colour that means none.
    static constexpr std::uint8_t kNoSlot = 8;
    static constexpr std::uint8_t kNoForcedColour = 9;

    std::array<PlayerSlot, kMaxSlots> slots {};
    std::uint32_t localSlot = 0;
    std::int32_t winnerSlot = -1;
    std::uint32_t playerCount = 1;
    std::uint32_t startCellCount = 0;
    std::uint8_t leaderSlot = kNoSlot;
    std::uint8_t previousLeader = kNoSlot;
    std::array<std::uint8_t, 9> colourOwner {};
    std::uint8_t forcedColour = kNoForcedColour;

    // The slot of the player at this machine; a local slot out of range reads the last slot.
    PlayerSlot& Local() { return slots[std::min<std::size_t>(localSlot, kMaxSlots - 1)]; }
    const PlayerSlot& Local() const { return slots[std::min<std::size_t>(localSlot, kMaxSlots - 1)]; }
};

} // namespace game
