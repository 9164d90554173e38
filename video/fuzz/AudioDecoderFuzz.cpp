// Feeds arbitrary bytes to the audio decoder as packets of varying size, with audio on, at both
// qualities; the first byte chooses the quality and the packet size.
#include "platform/sound/WaveOutInstant.h"
#include "video/audio/AudioDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    platform::WaveOutInstant devices; // finishes every block at once, so buffers are reused
    platform::ManualClock clock;
    video::AudioDecoder decoder(devices, clock);
    decoder.SetQuality(data[0] & 1, nullptr);
    const std::size_t packet = 1 + (data[0] >> 1) * 23;
    for (std::size_t at = 1; at < size; at += packet) {
        const std::size_t length = size - at < packet ? size - at : packet;
        decoder.Feed(data + at, length, at);
    }
    char text[64];
    decoder.Describe(text, sizeof text);
    return 0;
}
