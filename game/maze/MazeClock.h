#pragma once

#include <cstdint>

namespace game {

// The clock of the maze being played: when play started, the seconds left of the time limit, and
// whether the maze runs (set by the run mode while it does; the characters move only then).
struct MazeClock {
    std::uint32_t startTime = 0;
    std::uint32_t secondsLeft = 0;
    bool running = false;
};

} // namespace game
