#include "game/modes/ComputerCharacters.h"

#include "engine/core/Random.h"
#include "game/modes/Wanderer.h"

namespace game {

std::unique_ptr<Character> MakeComputerCharacter()
{
    // Each wanderer draws its seed from the game's generator, so a seeded game plays the same.
    const auto seed = static_cast<std::uint32_t>(engine::NextRandom());
    return MakeWanderingPlayer(seed);
}

} // namespace game
