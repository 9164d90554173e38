#pragma once

#include <cstdint>

namespace game {

class Character;
class GamePacket;

// The messages a player's machine sends about its character every frame, written into the game
// packet for sending: the player-state message (a button and its state) and the player-motion
// message (the held direction), both with the character's position and angles, in the layout of
// game/net/PlayerMessages.h. The flag byte is 1 when a computer player sends.
namespace player_messages {

void BuildState(GamePacket& packet, const Character& character, std::uint8_t button, bool down);
void BuildMotion(GamePacket& packet, const Character& character, std::uint32_t direction, bool held);

} // namespace player_messages
} // namespace game
