#pragma once

#include "platform/sound/WaveOut.h"

namespace platform {

// A machine without a wave-out device: the count is 0 and every open fails with kNoDriver.
class NoWaveOut final : public WaveOutDevices {
public:
    std::uint32_t Count() override { return 0; }
    [[nodiscard]] std::uint32_t Open(const WaveFormat&, Completion, std::unique_ptr<WaveOut>& stream) override
    {
        stream.reset();
        return waveresult::kNoDriver;
    }
};

} // namespace platform
