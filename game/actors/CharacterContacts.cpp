/*
 * Tests a character's motion target against the other non-ghost characters in the session's used
 * slots. Both functions walk the slots through one helper, whose callback returns false to stop: a
 * collision stops after two hits and lets BumpCharacter change the target, a placement query stops
 * at the first touch and changes nothing.
 */
#include "game/actors/CharacterContacts.h"

#include "game/actors/Character.h"
#include "game/maze/GameSession.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Half the side of the box around a character that another character's box must not overlap.
constexpr float kContactBox = 6.0f;

// The count is capped at kMaxSlots, and the cast skips empty slots.
template <typename Each> void ForOtherCharacters(const Character& character, Each each)
{
    Maze& maze = GameSession();
    const std::uint32_t count = std::min<std::uint32_t>(maze.players.playerCount, Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* other = dynamic_cast<Character*>(maze.players.slots[i].character);
        if (other && other != &character && (other->kindFlags & Character::kGhost) == 0)
            if (!each(*other))
                return;
    }
}

} // namespace

bool CollideCharacters(Character& character)
{
    int hits = 0;
    ForOtherCharacters(character, [&](Character& other) {
        if (character.BumpCharacter(other, hits > 0))
            ++hits;
        return hits < 2;
    });
    return hits > 0;
}

bool CheckCharacterContacts(const Character& character)
{
    // A ghost can be placed on top of others.
    if (character.kindFlags & Character::kGhost)
        return false;
    bool touched = false;
    ForOtherCharacters(character, [&](Character& other) {
        touched = std::fabs(character.motion.target.x - other.position[0]) <= kContactBox
            && std::fabs(character.motion.target.y - other.position[1]) <= kContactBox;
        return !touched;
    });
    return touched;
}

} // namespace game
