#pragma once

#include <array>

namespace video {

// The window of the reduced synthesis filter: 32 phases of 16 taps, of which only taps 4 to 11
// are non-zero. Phase 31 - v is phase v reversed and negated.
inline constexpr int kWindowPhases = 32;
inline constexpr int kWindowTaps = 16;
inline constexpr int kFirstTap = 4;
inline constexpr int kLastTap = 11;

using SynthesisWindowTable = std::array<std::array<float, kWindowTaps>, kWindowPhases>;

const SynthesisWindowTable& SynthesisWindow();

} // namespace video
