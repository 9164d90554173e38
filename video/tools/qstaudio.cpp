// qstaudio: decodes an MPEG-1 audio elementary stream (layer I or II) with the movie library's
// audio decoder and writes the output as raw 16-bit little-endian PCM to standard output, at the
// library's output rate. The rate and channel count go to standard error.
//
//   qstaudio [--quality 0|1] [--packet BYTES] INPUT > output.pcm

#include "video/audio/AudioDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A wave-out device that writes every block to a file at once instead of playing it.
class CaptureStream final : public platform::WaveOut {
public:
    CaptureStream(std::FILE* out, platform::WaveOutDevices::Completion onDone)
        : out_(out)
        , onDone_(std::move(onDone))
    {
    }
    std::uint32_t Write(platform::WaveBlock& block) override
    {
        std::fwrite(block.data, 1, block.bytes, out_);
        block.done = true;
        onDone_(block);
        return platform::waveresult::kOk;
    }
    std::uint32_t Position(std::uint64_t& samples) override
    {
        samples = 0;
        return platform::waveresult::kOk;
    }
    std::uint32_t Pause() override { return platform::waveresult::kOk; }
    std::uint32_t Restart() override { return platform::waveresult::kOk; }
    std::uint32_t Reset() override { return platform::waveresult::kOk; }
    std::uint32_t Close() override { return platform::waveresult::kOk; }

private:
    std::FILE* out_;
    platform::WaveOutDevices::Completion onDone_;
};

class CaptureDevices final : public platform::WaveOutDevices {
public:
    explicit CaptureDevices(std::FILE* out)
        : out_(out)
    {
    }
    std::uint32_t Count() override { return 1; }
    std::uint32_t Open(
        const platform::WaveFormat& format, Completion onDone, std::unique_ptr<platform::WaveOut>& stream) override
    {
        std::fprintf(stderr, "rate=%u channels=%u\n", format.sampleRate, format.channels);
        stream = std::make_unique<CaptureStream>(out_, std::move(onDone));
        return platform::waveresult::kOk;
    }

private:
    std::FILE* out_;
};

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

    CaptureDevices devices(stdout);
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
