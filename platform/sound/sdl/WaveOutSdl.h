#pragma once

#include "platform/sound/WaveOut.h"

namespace platform::sdl {

// Wave-out on SDL2 audio. The count is 0 when SDL's audio cannot start or has no output device.
class WaveOutSdl final : public WaveOutDevices {
public:
    WaveOutSdl();
    ~WaveOutSdl() override;

    std::uint32_t Count() override;
    [[nodiscard]] std::uint32_t Open(
        const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream) override;

private:
    bool started_ = false;
};

} // namespace platform::sdl
