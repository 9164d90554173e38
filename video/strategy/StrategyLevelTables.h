#pragma once

#include <array>
#include <cstdint>

namespace video {

// One strategy level: where Better and Worse lead, the B-picture skip pattern the decoder walks,
// the relative speed the level sustains, and its name for reports.
struct StrategyLevel {
    std::uint8_t better;
    std::uint8_t worse;
    std::uint32_t bSkipMask;
    std::uint32_t bSkipStartBit;
    std::uint16_t cost;
    const char* name;
};

inline constexpr int kStrategyLevelCount = 23;
using StrategyLevelTable = std::array<StrategyLevel, kStrategyLevelCount>;

// The table used for every normal play: the manager's own steps never go worse than level 18.
extern const StrategyLevelTable kNormalStrategyLevels;
// Fast play above 100 %: the worse steps climb to level 22, which also skips P and I pictures.
extern const StrategyLevelTable kFastStrategyLevels;

// The name reported for a level outside the table.
inline constexpr const char* kUnknownStrategyName = "????";

} // namespace video
