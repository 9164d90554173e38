#pragma once

#include "platform/clock/Clock.h"
#include "platform/sound/SoundOutput.h"
#include "platform/sound/headless/HeadlessSoundOutput.h"

#include <cstdint>
#include <string>

namespace platform::sdl {

// The sound output on SDL2 audio: the audio thread's callback pulls mixed frames. When SDL audio
// cannot open, it says so once on standard error and feeds the headless sink instead.
class SdlSoundOutput final : public SoundOutput {
public:
    SdlSoundOutput(Clock& clock, std::string recordPath);
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool Start(const PcmFormat& format, Mixer& mixer) override;
    void Stop() override;
    void Pump() override;

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    bool OpenDevice(const PcmFormat& format);

    headless::HeadlessSoundOutput fallback_;
    bool useFallback_ = false;
    bool subsystemStarted_ = false;
    std::uint32_t device_ = 0;
    Mixer* mixer_ = nullptr;
    std::uint16_t channels_ = 1;
};

} // namespace platform::sdl
