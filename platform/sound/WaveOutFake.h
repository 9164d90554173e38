#pragma once

#include "platform/sound/WaveOut.h"
#include "platform/sound/WaveOutFakeStream.h"

#include <vector>

namespace platform {

// A deterministic wave-out device for tests: nothing plays by itself. The test opens it through
// the ordinary interface, then tells the stream how many samples have played
// (WaveOutFakeStream::Play); completions then run on another thread, as on a real device.
class WaveOutFake final : public WaveOutDevices {
public:
    explicit WaveOutFake(std::uint32_t count = 1)
        : count_(count)
    {
    }

    std::uint32_t Count() override { return count_; }
    [[nodiscard]] std::uint32_t Open(
        const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream) override;

    // The next Open answers this result instead of opening (kOk restores normal opening).
    void SetOpenResult(std::uint32_t result) { openResult_ = result; }
    // Writes on streams opened from now on answer this result.
    void SetWriteResult(std::uint32_t result) { writeResult_ = result; }
    // The stream opened last, or null when none was opened; valid until that stream is destroyed.
    WaveOutFakeStream* Stream() const { return last_; }
    int Opens() const { return opens_; }
    // Every byte written to any of its streams, in order, and the resets of all its streams; both
    // outlive the streams.
    const std::vector<std::uint8_t>& Written() const { return written_; }
    int Resets() const { return resets_; }

private:
    friend class WaveOutFakeStream;
    std::uint32_t count_;
    std::uint32_t openResult_ = waveresult::kOk;
    std::uint32_t writeResult_ = waveresult::kOk;
    WaveOutFakeStream* last_ = nullptr;
    int opens_ = 0;
    std::vector<std::uint8_t> written_;
    int resets_ = 0;
};

} // namespace platform
