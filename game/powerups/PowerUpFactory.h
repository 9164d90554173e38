#pragma once

#include "game/powerups/PowerUp.h"

#include <cstdint>
#include <memory>

namespace game {

// The power-up of a class, named after it, with its sounds registered the first time a kind needs
// them and the art folder set; null for a class the factory does not make, and for the camera
// curse in a local multiplayer maze. The caller activates and places it.
std::unique_ptr<PowerUp> CreatePowerUp(std::uint16_t classId, std::uint32_t goalFlags);

} // namespace game
