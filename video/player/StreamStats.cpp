/*
 * Lays the statistics out as the fixed-size record a host reads. The decoder's block goes in first
 * as the base and the named fields then overwrite their own ranges, so the order matters: copied
 * later, the block would wipe them out. Bytes 396 to 427 and 440 to 451 have no named field and
 * keep the decoder's values.
 */
#include "video/player/StreamStats.h"

#include <algorithm>

namespace video {

namespace {

void PutInt32(std::span<std::uint8_t, StreamStats::kSize> out, std::size_t offset, std::int32_t value)
{
    // Shifting the unsigned form puts the low byte first whatever the machine's byte order: -2
    // becomes FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t k = 0; k < 4; ++k)
        out[offset + k] = static_cast<std::uint8_t>(bits >> (8 * k));
}

// Copies at most `width` bytes; a shorter text is padded with NULs, so a text of the full width
// carries no terminator.
void PutText(
    std::span<std::uint8_t, StreamStats::kSize> out, std::size_t offset, std::size_t width, const std::string& text)
{
    const std::size_t length = std::min(text.size(), width);
    std::copy_n(text.begin(), length, out.begin() + static_cast<std::ptrdiff_t>(offset));
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(offset + length), width - length, 0);
}

} // namespace

void StreamStats::Write(std::span<std::uint8_t, kSize> out) const
{
    std::copy(decoderBlock.begin(), decoderBlock.end(), out.begin());
    PutText(out, 0, kPathBytes, path);
    // Cutting the text one byte short of the field makes PutText pad at least one NUL: 40
    // characters become 31 and a terminator.
    PutText(out, 256, kHistoryBytes, history.substr(0, kHistoryBytes - 1));
    PutInt32(out, 288, aspectCode);
    PutInt32(out, 292, runningTime);
    PutInt32(out, 296, decoded);
    PutInt32(out, 300, dropped);
    // The three counters land at 304, 308 and 312, ending just where the audio description starts.
    for (std::size_t k = 0; k < decoderCounters.size(); ++k)
        PutInt32(out, 304 + 4 * k, decoderCounters[k]);
    PutText(out, 316, kAudioDescriptionBytes, audioDescription.substr(0, kAudioDescriptionBytes - 1));
    PutInt32(out, 380, constrained);
    PutInt32(out, 384, vbvSize);
    PutInt32(out, 388, systemLayer);
    std::copy(timeCode.begin(), timeCode.end(), out.begin() + 392);
    PutInt32(out, 428, bytesRead);
    PutInt32(out, 432, indexComplete);
    PutInt32(out, 436, audioDelay);
}

} // namespace video
