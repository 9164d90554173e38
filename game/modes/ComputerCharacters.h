#pragma once

#include "game/actors/Character.h"

#include <memory>

namespace game {

// The character that a computer player's slot gets: a player steered by program logic, which
// counts as a computer player for the session and the character pool.
std::unique_ptr<Character> MakeComputerCharacter();

} // namespace game
