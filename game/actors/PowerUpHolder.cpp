/*
 * Keeps a character's power-ups in an owning list, with carried as a bare pointer to one of its
 * entries, so an entry leaving the list must take that pointer with it.
 */
#include "game/actors/PowerUpHolder.h"

#include <algorithm>

namespace game {

void PowerUpHolder::Add(std::unique_ptr<CharacterPowerUp> item)
{
    if (item)
        held.push_back(std::move(item));
}

std::unique_ptr<CharacterPowerUp> PowerUpHolder::Remove(const CharacterPowerUp* item)
{
    const auto found = std::ranges::find_if(held, [item](const auto& one) { return one.get() == item; });
    if (found == held.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the item along with its entry.
    std::unique_ptr<CharacterPowerUp> removed = std::move(*found);
    held.erase(found);
    if (carried == item)
        carried = nullptr;
    return removed;
}

CharacterPowerUp* PowerUpHolder::FindById(engine::ClassId id) const
{
    const auto found = std::ranges::find_if(held, [id](const auto& one) { return one->GetClassId() == id; });
    return found == held.end() ? nullptr : found->get();
}

void PowerUpHolder::Clear()
{
    carried = nullptr;
    held.clear();
}

} // namespace game
