/*
 * Finds characters through the session's slot table, bounding the index by both the player count
 * and the table size, and passing over slots whose pointer is null or not a Character.
 */
#include "game/actors/SessionCharacters.h"

#include "game/actors/Character.h"
#include "game/maze/GameSession.h"

#include <algorithm>

namespace game {

std::vector<CharacterSpot> SessionCharacterSpots()
{
    std::vector<CharacterSpot> spots;
    Maze& maze = GameSession();
    const std::uint32_t count = std::min<std::uint32_t>(maze.players.playerCount, Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (const auto* character = dynamic_cast<const Character*>(maze.players.slots[i].character))
            spots.push_back({ character->position[0], character->position[1] });
    }
    return spots;
}

Character* LocalCharacter()
{
    Maze& maze = GameSession();
    // With playerCount 2, a localSlot of 2 gives null even if that slot holds a pointer.
    if (maze.players.localSlot >= maze.players.playerCount || maze.players.localSlot >= Maze::kMaxSlots)
        return nullptr;
    return dynamic_cast<Character*>(maze.players.slots[maze.players.localSlot].character);
}

} // namespace game
