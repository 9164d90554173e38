/*
 * Derives the block size and byte rate of a PCM format and checks that a format's fields are in
 * range and agree.
 */
#include "platform/sound/PcmFormat.h"

namespace platform {

namespace {
constexpr std::uint32_t kMinRate = 100;
constexpr std::uint32_t kMaxRate = 100000;
} // namespace

PcmFormat PcmFormat::Make(std::uint32_t rate, std::uint16_t channelCount, std::uint16_t bits)
{
    PcmFormat format;
    format.channels = channelCount;
    format.sampleRate = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<std::uint16_t>(channelCount * (bits / 8));
    // 22050 frames of 16-bit stereo give a blockAlign of 4 and 88200 bytes a second. Nothing is
    // checked here; that is left to IsPlayable.
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

bool PcmFormat::IsPlayable() const
{
    return formatTag == kTagPcm && (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16)
        && sampleRate >= kMinRate && sampleRate <= kMaxRate && blockAlign == channels * (bitsPerSample / 8)
        && avgBytesPerSec == sampleRate * blockAlign;
}

} // namespace platform
