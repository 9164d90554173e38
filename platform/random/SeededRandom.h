#pragma once

#include <cstdint>

namespace platform {

// A linear congruential generator with the classic C runtime constants, so that a given seed
// always yields the same sequence on every platform (the puzzle's drops, the music's track choice).
class SeededRandom {
public:
    static constexpr std::uint32_t kInitialState = 1;
    static constexpr int kRange = 32768; // draws are 0..32767

    void Seed(std::uint32_t seed) { state_ = seed; }
    // Advances the state and returns a value in 0..32767.
    int Next();
    std::uint32_t State() const { return state_; }

private:
    std::uint32_t state_ = kInitialState;
};

} // namespace platform
