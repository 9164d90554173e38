#pragma once

#include <cstdint>
#include <string>

namespace game {

// The panel's texts. Each is formatted into a buffer of this size, which the longest of them (11
// characters) fits.
inline constexpr std::size_t kHudTextBuffer = 30;

// Time left as whole minutes and two-digit seconds: 605 seconds read "10:05".
std::string TimeLeftText(std::uint32_t secondsLeft);
// The maze's share goal: "50%".
std::string GoalShareText(std::uint32_t share);

} // namespace game
