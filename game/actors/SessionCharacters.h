#pragma once

#include "game/world/WallChanges.h"

#include <vector>

namespace game {

class Character;

// The characters of the session's slots as the actors need them.

// Where the characters of the used slots stand, for the wall changes' checks.
std::vector<CharacterSpot> SessionCharacterSpots();
// The character of this machine's player (the local slot's), or null.
Character* LocalCharacter();

} // namespace game
