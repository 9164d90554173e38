#pragma once

#include <cstdint>

namespace puzzle {

// Points for removing n gems at once: 5 gems 5, 6 gems 8, 7 gems 13 ... growing with the square
// of the gems beyond four.
constexpr std::int32_t GainForRemoved(std::int32_t removed)
{
    return (removed - 4) * (removed - 4) + 4;
}

// A trick is earned when the removed gems (their count, not the points) carry the score across a
// multiple of 50.
constexpr bool EarnsTrick(std::int32_t score, std::int32_t removed)
{
    return score / 50 < (score + removed) / 50;
}

} // namespace puzzle
