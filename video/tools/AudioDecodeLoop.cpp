/*
 * Pushes an audio stream through AudioDecoder in packets, with an output device whose callbacks
 * report the format and write the PCM to the caller's file.
 */
#include "video/tools/AudioDecodeLoop.h"

#include "platform/sound/WaveOutInstant.h"
#include "video/audio/AudioDecoder.h"

#include <algorithm>

namespace video {

bool DecodeAudioStream(const std::vector<std::uint8_t>& stream, int quality, std::size_t packetBytes, std::FILE* out,
    std::uint64_t& pcmBytes)
{
    pcmBytes = 0;
    // Every buffer the decoder hands over is written out at once instead of being played.
    platform::WaveOutInstant devices(
        [](const platform::WaveFormat& format) {
            std::fprintf(stderr, "rate=%u channels=%u\n", format.sampleRate, format.channels);
        },
        [out, &pcmBytes](const std::uint8_t* data, std::uint32_t bytes) {
            std::fwrite(data, 1, bytes, out);
            pcmBytes += bytes;
        });
    platform::ManualClock clock;
    {
        // The decoder is gone before the final flush, and before the devices and clock it was
        // given.
        AudioDecoder decoder(devices, clock);
        decoder.SetQuality(quality, nullptr);
        for (std::size_t at = 0; at < stream.size(); at += packetBytes) {
            // The last packet may be short: 5000 bytes in packets of 2324 go in as 2324, 2324 and
            // 352. packetBytes must be above zero for the loop to advance.
            const std::size_t length = std::min(stream.size() - at, packetBytes);
            decoder.Feed(stream.data() + at, length, at);
        }
        char description[64];
        decoder.Describe(description, sizeof description);
        std::fprintf(stderr, "%s\n", description);
    }
    // The stream's error flag is sticky, so this also catches a write that failed earlier in the
    // callback.
    return std::fflush(out) == 0 && !std::ferror(out);
}

} // namespace video
