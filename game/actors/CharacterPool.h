#pragma once

#include "game/actors/Character.h"

#include <deque>
#include <functional>
#include <memory>

namespace game {

// Characters kept from the previous maze: the next level build takes them before it makes new
// ones. The application empties it when it ends.
class CharacterPool {
public:
    // The first pooled character that is a computer player exactly when wantComputer is set and a
    // Kluft exactly when wantKluft is set; null when none is.
    std::unique_ptr<Character> Take(bool wantKluft, bool wantComputer);
    // The first pooled character of the hero that `fits`; null when none does.
    std::unique_ptr<Character> Take(bool wantKluft, const std::function<bool(const Character&)>& fits);
    void Add(std::unique_ptr<Character> character);
    std::size_t Count() const { return characters_.size(); }
    void Clear() { characters_.clear(); }

private:
    std::deque<std::unique_ptr<Character>> characters_;
};

extern CharacterPool TheCharacterPool;

} // namespace game
