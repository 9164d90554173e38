#pragma once

#include "platform/sound/Mixer.h"
#include "platform/sound/PcmFormat.h"

namespace platform {

// Where the mixer's output goes: the audio hardware, or a sink that runs on the platform clock.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts taking mixed frames of `format` from `mixer`; false when no output can start.
    [[nodiscard]] virtual bool Start(const PcmFormat& format, Mixer& mixer) = 0;
    // Stops taking frames; the mixer is not called after Stop returns.
    virtual void Stop() = 0;
    // Mixes whatever is due by now, for an output that is not driven by a thread of its own.
    virtual void Pump() = 0;
};

} // namespace platform
