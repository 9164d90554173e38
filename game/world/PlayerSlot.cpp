/*
 * Writes the given text into the slot's name field through CopyField.
 */
#include "game/world/PlayerSlot.h"

#include "game/world/FixedText.h"

namespace game {

void PlayerSlot::SetName(std::string_view text)
{
    CopyField(name, text);
}

} // namespace game
