#pragma once

#include "frontend/app/CheatCodeEntry.h"

namespace frontend {

// Carries out a cheat code's effect on the maze being played, in the local player's favour: a
// carried power-up put into the hero's hands as if picked up, the other players frozen or their
// cameras cursed, every claimed tile in the local player's colour, or the maze's first wall broken.
// Nothing happens without a local hero or a level's cast; the other effects do nothing here.
void PerformOnMaze(CheatEffect effect);

} // namespace frontend
