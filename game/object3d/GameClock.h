#pragma once

#include <cstdint>

namespace game {

// The game clock in milliseconds: the platform's clock, wrapping at 2^32, so elapsed times are
// unsigned differences.
std::uint32_t GameClockNow();

} // namespace game
