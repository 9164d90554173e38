#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace video {

// Pictures a second x 100 by the sequence header's 4-bit picture_rate code. Code 9 stands for 15
// pictures a second; the reserved codes answer -1.
inline constexpr std::array<int, 16> kPictureRates100
    = { -1, 2398, 2400, 2500, 2997, 3000, 5000, 5994, 6000, 1500, -1, -1, -1, -1, -1, -1 };

// The code stored for a rate that no code stands for.
inline constexpr std::uint32_t kUnlistedPictureRateCode = 10;

constexpr int PictureRate100(std::uint32_t code)
{
    return kPictureRates100[code & 0xF];
}

// The code of a rate x 100; -1 (a reserved code) answers 0, a rate without a code answers
// kUnlistedPictureRateCode.
constexpr std::uint32_t PictureRateCode(int pictureRate100)
{
    const auto listed = kPictureRates100.begin() + kUnlistedPictureRateCode;
    const auto found = std::find(kPictureRates100.begin(), listed, pictureRate100);
    return found == listed ? kUnlistedPictureRateCode : static_cast<std::uint32_t>(found - kPictureRates100.begin());
}

} // namespace video
