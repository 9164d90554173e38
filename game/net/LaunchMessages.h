#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// The messages that start a network game and each run of its mazes: a joiner's request to launch
// and the host's launch. Both are written at the start of the game packet's buffer; the flag byte
// keeps what the buffer held.
namespace launch_message {

// The request's player name: at most 11 characters and the terminator.
inline constexpr std::size_t kNameAt = 4;
inline constexpr std::size_t kNameField = 12;

void WriteLaunch(std::uint8_t* buffer);
// Without a name the name bytes stay as they were.
void WriteRequestToLaunch(std::uint8_t* buffer, const char* name = nullptr);

} // namespace launch_message
} // namespace game
