#pragma once

#include <cstdint>

namespace game {

// The clock of the maze being played: when play started (on the game clock, in milliseconds), the
// seconds left of the time limit as last counted, and whether the maze runs (set by the run mode
// while it does; the characters move only then).
class MazeClock {
public:
    void Start(std::uint32_t now) { startTime_ = now; }
    // Moves the start by the time that did not count (a pause), or back by a negative amount.
    void Shift(std::int32_t milliseconds) { startTime_ += static_cast<std::uint32_t>(milliseconds); }
    std::uint32_t StartTime() const { return startTime_; }
    std::uint32_t SecondsLeft() const { return secondsLeft_; }
    void SetSecondsLeft(std::uint32_t seconds) { secondsLeft_ = seconds; }
    bool Running() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

private:
    std::uint32_t startTime_ = 0;
    std::uint32_t secondsLeft_ = 0;
    bool running_ = false;
};

} // namespace game
