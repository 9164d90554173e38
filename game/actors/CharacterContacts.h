#pragma once

#include <cstdint>

namespace game {

class Character;

// The characters of the session's used slots meeting each other.

// The motion step's collision loop: the character's target against every other character that
// is no ghost. The first character hit is bumped actively (slides, falls, the cheese), any later
// one passively; the loop stops after the second hit. True when any was hit.
bool CollideCharacters(Character& character);

// Whether the character's target touches another character that has not left the session; a
// pure query (placing a character on its start cell asks it).
bool CheckCharacterContacts(const Character& character);

} // namespace game
