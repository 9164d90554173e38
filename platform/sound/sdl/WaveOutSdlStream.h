#pragma once

#include "platform/sound/WaveOut.h"

#include <cstdint>
#include <deque>

namespace platform::sdl {

// One open SDL audio device fed from the queue of written blocks. SDL's audio thread copies the
// blocks out, marks each one done when it has been played and calls the completion there.
class WaveOutSdlStream final : public WaveOut {
public:
    WaveOutSdlStream(const WaveFormat& format, WaveOutDevices::Completion onDone);
    ~WaveOutSdlStream() override;

    // Opens the SDL device; kOk or the wave-out error.
    [[nodiscard]] std::uint32_t Start();

    [[nodiscard]] std::uint32_t Write(WaveBlock& block) override;
    [[nodiscard]] std::uint32_t Position(std::uint64_t& samples) override;
    [[nodiscard]] std::uint32_t Pause() override;
    [[nodiscard]] std::uint32_t Restart() override;
    [[nodiscard]] std::uint32_t Reset() override;
    [[nodiscard]] std::uint32_t Close() override;

private:
    static void Fill(void* user, std::uint8_t* out, int length);

    WaveFormat format_;
    WaveOutDevices::Completion onDone_;
    std::uint32_t device_ = 0;
    std::deque<WaveBlock*> queue_; // guarded by SDL's device lock
    std::uint32_t playedInHead_ = 0;
    std::uint64_t playedBytes_ = 0;
};

} // namespace platform::sdl
