/*
 * Collects the directions another character occupies into one byte, walking the session's slots
 * once per call. A character in a neighbouring cell sets a single bit, while one in the asker's
 * own cell blocks five directions at once through AvoidanceFor. That choice lives in the caller's
 * variable between calls, so the caller decides how long it lasts.
 */
#include "game/actors/NeighbourMask.h"

#include "game/actors/Character.h"
#include "game/actors/Cheese.h"
#include "game/actors/PathSearch.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/world/CellGrid.h"

namespace game {
namespace {

// The five directions blocked while two characters share a cell, by the signs of the asker's
// place minus the other's (half units along y, then x); the three left open lead away in x.
std::uint8_t AvoidanceFor(std::int32_t dy, std::int32_t dx)
{
    // The open directions are 7, 0 and 1 for 0x7C, 4 to 6 for 0x8F, 0 to 2 for 0xF8 and 2 to 4 for
    // 0xE3. No result is 0, which leaves 0 free to mean that nothing was chosen yet.
    if (dy < 0)
        return dx >= 0 ? 0x7C : 0x8F;
    return dx >= 0 ? 0xF8 : 0xE3;
}

} // namespace

std::uint8_t GetNeighbourMask(const Character& asker, std::uint8_t& avoidance, bool skipCheeseHolder)
{
    const Maze& maze = GameSession();
    const Character* holder = skipCheeseHolder && TheCheese ? TheCheese->holder : nullptr;
    const std::int32_t x = static_cast<std::int32_t>(asker.cellX);
    const std::int32_t y = static_cast<std::int32_t>(asker.cellY);
    std::uint8_t mask = 0;
    for (std::uint32_t slot = 0; slot < maze.players.playerCount && slot < Maze::kMaxSlots; ++slot) {
        const auto* other = dynamic_cast<const Character*>(maze.players.slots[slot].character);
        if (other == nullptr || other == &asker || (holder != nullptr && other == holder))
            continue;
        const std::int32_t ox = static_cast<std::int32_t>(other->cellX);
        const std::int32_t oy = static_cast<std::int32_t>(other->cellY);
        if (ox == x && oy == y) {
            // Of two characters in slots 1 and 3, the one in slot 1 gives way and the other
            // ignores the overlap. Against slot 0 both give way.
            if (asker.order <= slot || slot == 0) {
                if (avoidance == 0)
                    avoidance
                        = AvoidanceFor(static_cast<std::int32_t>(asker.halfY) - static_cast<std::int32_t>(other->halfY),
                            static_cast<std::int32_t>(asker.halfX) - static_cast<std::int32_t>(other->halfX));
                // This replaces the bits of earlier slots rather than adding to them; neighbours
                // in later slots can still close more directions.
                mask = avoidance;
            }
            continue;
        }
        for (std::int32_t d = 0; d < 8; ++d) {
            const std::int32_t nx = x + kDirectionSteps[d].x;
            const std::int32_t ny = y + kDirectionSteps[d].y;
            if (nx == ox && ny == oy && TheCellGrid.IsCell(ny, nx))
                mask |= static_cast<std::uint8_t>(1u << d);
        }
    }
    return mask;
}

} // namespace game
