#pragma once

#include <cstdint>

namespace video {

// The bits of a session's option word.
struct PlayerOptions {
    static constexpr std::uint32_t kSilent = 0x1;
    static constexpr std::uint32_t kFixedSkipB = 0x2;
    static constexpr std::uint32_t kFixedSkipP = 0x4;
    static constexpr std::uint32_t kAudioOff = 0x10;
    static constexpr std::uint32_t kAdaptive = 0x80;
    static constexpr std::uint32_t kImmediateSpeed = 0x100;
    static constexpr std::uint32_t kOpenDespiteBadStart = 0x200;
    static constexpr std::uint32_t kAudioQuality = 0x400;
    static constexpr std::uint32_t kNoIndexProgress = 0x800;
    static constexpr std::uint32_t kFast = 0x1000;
    static constexpr std::uint32_t kNoExactSeek = 0x2000;
    static constexpr std::uint32_t kStretchAnyRatio = 0x4000;
    static constexpr std::uint32_t kWholePelAverage = 0x10000;
    static constexpr std::uint32_t kSpotLight = 0x20000;
    static constexpr std::uint32_t kPassEndCodes = 0x80000;
    static constexpr std::uint32_t kNoOutputSurface = 0x100000;
    static constexpr std::uint32_t kSecondSurface = 0x200000;

    static constexpr std::uint32_t kAtCreation = kAdaptive;

    // The word after setting the masked bits to values (the decoder's copy takes it as it is).
    static constexpr std::uint32_t Merge(std::uint32_t old, std::uint32_t mask, std::uint32_t values)
    {
        return (old & ~mask) | (mask & values);
    }
    // The player's own word: fast mode always turns audio off, and audio stays off when fast mode
    // is later cleared.
    static constexpr std::uint32_t ForPlayer(std::uint32_t word) { return word & kFast ? word | kAudioOff : word; }
};

} // namespace video
