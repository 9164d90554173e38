#pragma once

#include <cstdint>

namespace puzzle {

// The highest score and trick count a game keeps. Points and tricks beyond them are not counted,
// so the totals can never wrap round; a saved game that claims more is damaged.
inline constexpr std::int32_t kMaxScore = 999'999'999;
inline constexpr std::int32_t kMaxTricks = 999'999'999;

// Points for removing n gems at once: 5 gems 5, 6 gems 8, 7 gems 13 ... growing with the square
// of the gems beyond four.
constexpr std::int32_t GainForRemoved(std::int32_t removed)
{
    return (removed - 4) * (removed - 4) + 4;
}

// A trick is earned when the removed gems (their count, not the points) carry the score across a
// multiple of 50, counting no further than kMaxScore. `score` is at most kMaxScore.
constexpr bool EarnsTrick(std::int32_t score, std::int32_t removed)
{
    return score / 50 < (removed >= kMaxScore - score ? kMaxScore : score + removed) / 50;
}

// The score after a gain; it stops at kMaxScore. `score` is at most kMaxScore.
constexpr std::int32_t AddPoints(std::int32_t score, std::int32_t gain)
{
    return gain >= kMaxScore - score ? kMaxScore : score + gain;
}

} // namespace puzzle
