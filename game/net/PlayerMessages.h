#pragma once

#include <cstddef>
#include <cstdint>

namespace game::player_message {

// The player-state and player-motion messages: one button's state, or the held direction, with
// the sender's position and angles.
inline constexpr std::uint16_t kLength = 29;
inline constexpr std::size_t kButton = 4; // the button's index (state messages)
inline constexpr std::size_t kMotionCode = 5; // bits 0-2 the direction 0-7 (motion messages)
inline constexpr std::size_t kBit = 9; // bit 0: pressed, or steering
inline constexpr std::size_t kPositionX = 14;
inline constexpr std::size_t kPositionY = 18;
inline constexpr std::size_t kPositionZ = 22;
inline constexpr std::size_t kAngles = 26;
// The header's flag byte: the sender is a computer player (a spool's decoy in a network game).
inline constexpr std::uint8_t kFromComputerPlayer = 1;

// The push, build-wall and break-wall requests and their answers.
inline constexpr std::uint16_t kRequestLength = 10;
inline constexpr std::size_t kRequestCell = 4; // u16: bits 0-6 the column, bits 7-13 the row
inline constexpr std::size_t kRequestGranted = 8; // bit 0: asked, or granted
inline constexpr std::size_t kRequestHeading = 9;

// The cheese claim and its grant: the slot of the player who takes the cheese.
inline constexpr std::uint16_t kCheeseLength = 8;
inline constexpr std::size_t kCheeseSlot = 4;

} // namespace game::player_message
