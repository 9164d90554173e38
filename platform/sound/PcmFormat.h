#pragma once

#include <cstdint>

namespace platform {

// A PCM sample format, with the fields of a wave file's format chunk.
struct PcmFormat {
    static constexpr std::uint16_t kTagPcm = 1;

    std::uint16_t formatTag = kTagPcm;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint32_t avgBytesPerSec = 44100;
    std::uint16_t blockAlign = 2; // bytes of one frame: every channel's sample
    std::uint16_t bitsPerSample = 16;

    // The format of the given rate, channel count and sample size, with the derived fields filled.
    static PcmFormat Make(std::uint32_t rate, std::uint16_t channelCount, std::uint16_t bits);

    // PCM with 1 or 2 channels of 8-bit (unsigned) or 16-bit (signed) samples at 100 to 100,000
    // frames a second, whose block and byte rate agree with those values.
    bool IsPlayable() const;

    bool operator==(const PcmFormat&) const = default;
};

} // namespace platform
