#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace video {

// The statistics record a host reads (452 bytes, little-endian fields at fixed offsets). It
// starts as a copy of the decoder's statistics block; the named fields are written over it.
struct StreamStats {
    static constexpr std::size_t kSize = 452;
    static constexpr std::size_t kPathBytes = 256;
    static constexpr std::size_t kHistoryBytes = 32;
    static constexpr std::size_t kAudioDescriptionBytes = 64;

    std::array<std::uint8_t, kSize> decoderBlock {};
    std::string path; // copied with at most 256 bytes, not terminated when longer
    std::string history; // at most 31 event characters, terminated
    std::int32_t aspectCode = 0;
    std::int32_t runningTime = 0;
    std::int32_t decoded = 0;
    std::int32_t dropped = 0;
    std::array<std::int32_t, 3> decoderCounters {};
    std::string audioDescription; // at most 63 characters, terminated
    std::int32_t constrained = 0;
    std::int32_t vbvSize = 0;
    std::int32_t systemLayer = 0;
    std::array<std::uint8_t, 4> timeCode {}; // hours, minutes, seconds, pictures
    std::int32_t bytesRead = 0;
    std::int32_t indexComplete = 0;
    std::int32_t audioDelay = 0;

    // The record's bytes as the host sees them.
    void Write(std::span<std::uint8_t, kSize> out) const;
};

} // namespace video
