#pragma once

#include "game/hud/Hud.h"

namespace game {

// The program's one head-up display, over the game session and the maze's cell grid: the run mode
// activates, updates and draws it; a carryable power-up picked up by the local player sets its
// carried icon.
Hud& TheHud();

} // namespace game
