/*
 * Makes a ComputerPlayer and returns it as an owned Character.
 */
#include "game/modes/ComputerCharacters.h"

#include "game/actors/ComputerPlayer.h"

namespace game {

std::unique_ptr<Character> MakeComputerCharacter()
{
    return std::make_unique<ComputerPlayer>();
}

} // namespace game
