/*
 * Hands out pooled characters, first match in insertion order, and removes each from the deque so
 * that the caller owns it. The two-flag Take wraps wantComputer in a predicate and defers to the
 * other overload.
 */
#include "game/actors/CharacterPool.h"

#include "engine/core/GlobalState.h"

#include <algorithm>

namespace game {

CharacterPool TheCharacterPool;

namespace {
[[maybe_unused]] const bool kCharacterPoolRegistered
    = engine::globals::RegisterObject("TheCharacterPool", TheCharacterPool);
} // namespace

std::unique_ptr<Character> CharacterPool::Take(bool wantKluft, bool wantComputer)
{
    return Take(
        wantKluft, [wantComputer](const Character& character) { return character.IsComputerPlayer() == wantComputer; });
}

std::unique_ptr<Character> CharacterPool::Take(bool wantKluft, const std::function<bool(const Character&)>& fits)
{
    const auto found = std::ranges::find_if(characters_, [&](const std::unique_ptr<Character>& character) {
        return character->IsKluft() == wantKluft && fits(*character);
    });
    if (found == characters_.end())
        return nullptr;
    // The pointer is moved out before erase destroys its slot and invalidates found.
    std::unique_ptr<Character> character = std::move(*found);
    characters_.erase(found);
    return character;
}

void CharacterPool::Add(std::unique_ptr<Character> character)
{
    // Null is dropped because Take dereferences the entries it searches.
    if (character)
        characters_.push_back(std::move(character));
}

} // namespace game
