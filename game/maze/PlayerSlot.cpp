/*
 * Stores a player's name in the slot's fixed-size character field.
 */
#include "game/maze/PlayerSlot.h"

#include "game/files/FixedText.h"

namespace game {

void PlayerSlot::SetName(std::string_view text)
{
    CopyField(name, text);
}

} // namespace game
