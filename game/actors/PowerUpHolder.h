#pragma once

#include "game/actors/CharacterPowerUp.h"

#include <memory>
#include <vector>

namespace game {

// The power-ups a character holds: those acting on it and the one it carries to use with the use
// button, which is one of them.
class PowerUpHolder {
public:
    void Add(std::unique_ptr<CharacterPowerUp> item);
    // Takes the item out of the list, handing it back; null when it is not there. The carried one
    // is carried no more.
    std::unique_ptr<CharacterPowerUp> Remove(const CharacterPowerUp* item);
    // The held power-up of the class; null when none is.
    CharacterPowerUp* FindById(engine::ClassId id) const;
    // Lets go of every power-up without releasing it.
    void Clear();

    std::vector<std::unique_ptr<CharacterPowerUp>> held;
    CharacterPowerUp* carried = nullptr;
};

} // namespace game
