#pragma once

#include "platform/clock/Clock.h"
#include "platform/sound/SoundOutput.h"
#include "platform/sound/WavWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::headless {

// The sound output without audio hardware: it mixes, on the caller's thread, as many frames as
// the platform clock says are due, and can record them to a wave file. While the output is
// stopped (the device released) the recording gets silence, so it stays on the clock's time line.
class HeadlessSoundOutput final : public SoundOutput {
public:
    // `recordPath` empty: nothing is recorded.
    HeadlessSoundOutput(Clock& clock, std::string recordPath);
    ~HeadlessSoundOutput() override;

    bool Start(const PcmFormat& format, Mixer& mixer) override;
    void Stop() override;
    void Pump() override;

    // Frames put on the time line since the first start (mixed, or silence while stopped).
    std::uint64_t Frames() const { return framesDone_; }
    // True once a recording was asked for and its file could not be written.
    bool RecordingFailed() const { return recordFailed_; }

private:
    // Moves the time line to the clock's present.
    void AdvanceClock();
    // Emits the frames due by now: mixed while running, silence (recorded only) while stopped.
    void Emit(bool mixed);
    void Record(const std::int16_t* samples, std::size_t count);

    Clock& clock_;
    std::string recordPath_;
    WavWriter recorder_;
    bool recordTried_ = false;
    bool recordFailed_ = false;
    Mixer* mixer_ = nullptr;
    PcmFormat format_;
    bool running_ = false;
    bool started_ = false;
    std::uint32_t lastMs_ = 0;
    std::uint64_t elapsedMs_ = 0;
    std::uint64_t framesDone_ = 0;
    std::vector<std::int16_t> mixBuffer_;
    std::vector<std::uint8_t> recordBytes_;
};

} // namespace platform::headless
