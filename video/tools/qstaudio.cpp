// qstaudio: decodes an MPEG-1 audio elementary stream (layer I or II) with the movie library's
// audio decoder and writes the output as raw 16-bit little-endian PCM to standard output, at the
// library's output rate. The rate and channel count go to standard error.
//
//   qstaudio [--quality 0|1] [--packet BYTES] INPUT > output.pcm

#include "platform/sound/WaveOutInstant.h"
#include "video/audio/AudioDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: qstaudio [--quality 0|1] [--packet BYTES] INPUT > output.pcm\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int quality = 1;
    long packet = 2324;
    const char* input = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc)
            quality = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--packet") == 0 && i + 1 < argc)
            packet = std::atol(argv[++i]);
        else if (!input && argv[i][0] != '-')
            input = argv[i];
        else
            return Usage();
    }
    if (!input || packet <= 0)
        return Usage();
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "qstaudio: cannot open %s\n", input);
        return 1;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    // Every buffer the decoder hands over is written out at once instead of being played.
    platform::WaveOutInstant devices(
        [](const platform::WaveFormat& format) {
            std::fprintf(stderr, "rate=%u channels=%u\n", format.sampleRate, format.channels);
        },
        [](const std::uint8_t* data, std::uint32_t bytes) { std::fwrite(data, 1, bytes, stdout); });
    platform::ManualClock clock;
    {
        video::AudioDecoder decoder(devices, clock);
        decoder.SetQuality(quality, nullptr);
        for (std::size_t at = 0; at < bytes.size(); at += static_cast<std::size_t>(packet)) {
            const std::size_t length = std::min(bytes.size() - at, static_cast<std::size_t>(packet));
            decoder.Feed(bytes.data() + at, length, at);
        }
        char description[64];
        decoder.Describe(description, sizeof description);
        std::fprintf(stderr, "%s\n", description);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
