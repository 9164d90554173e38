#pragma once

#include <cstdint>

namespace video {

// The header fields of a pooled picture that the player reads and writes.
struct PlayerPicture {
    static constexpr std::uint32_t kQueued = 0x01;
    static constexpr std::uint32_t kComplete = 0x02;
    static constexpr std::uint32_t kNewestReference = 0x04;
    static constexpr std::uint32_t kPreviousReference = 0x08;
    static constexpr std::uint32_t kExamined = 0x10;
    static constexpr std::uint32_t kOnScreen = 0x20;
    // Pictures with these flags stay out of the pool when the display lets go of them.
    static constexpr std::uint32_t kKeptFromPool = kNewestReference | kPreviousReference | kOnScreen;

    std::int32_t frameNumber = -1;
    std::uint8_t codingType = 0;
    std::uint32_t flags = 0;
    // Pictures skipped before this one and not yet reported: their count and bits 0 and 1 of
    // their coding types, the oldest in bit 31.
    std::uint16_t skippedCount = 0;
    std::uint32_t skippedTypesLow = 0;
    std::uint32_t skippedTypesHigh = 0;
    std::int64_t displayTime = -1; // -1: as soon as the pacing allows
    std::uint32_t videoStamp = 0;
    std::uint32_t audioStamp = 0;
};

} // namespace video
