// Feeds arbitrary bytes to the audio decoder as packets of varying size, with audio on, at both
// qualities; the first byte chooses the quality and the packet size.
#include "video/audio/AudioDecoder.h"

#include <cstddef>
#include <cstdint>

namespace {

// A wave-out device that finishes every block at once, so the decoder's buffers are reused.
class InstantStream final : public platform::WaveOut {
public:
    explicit InstantStream(platform::WaveOutDevices::Completion onDone)
        : onDone_(std::move(onDone))
    {
    }
    std::uint32_t Write(platform::WaveBlock& block) override
    {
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
    platform::WaveOutDevices::Completion onDone_;
};

class InstantDevices final : public platform::WaveOutDevices {
public:
    std::uint32_t Count() override { return 1; }
    std::uint32_t Open(
        const platform::WaveFormat&, Completion onDone, std::unique_ptr<platform::WaveOut>& stream) override
    {
        stream = std::make_unique<InstantStream>(std::move(onDone));
        return platform::waveresult::kOk;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    InstantDevices devices;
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
