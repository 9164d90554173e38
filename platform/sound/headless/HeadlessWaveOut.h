#pragma once

#include "platform/clock/Clock.h"
#include "platform/sound/WavWriter.h"
#include "platform/sound/WaveOut.h"

#include <string>
#include <vector>

namespace platform::headless {

// Wave-out without audio hardware: one device whose streams play their blocks at the pace of the
// platform clock, so that a movie's audio clock follows the same time line as everything else.
// Played blocks are completed on the caller's thread whenever the stream is asked for its
// position, and can be recorded to a wave file (every stream of the device into one file).
class HeadlessWaveOut final : public WaveOutDevices {
public:
    // `recordPath` empty: nothing is recorded.
    HeadlessWaveOut(Clock& clock, std::string recordPath);
    ~HeadlessWaveOut() override;

    std::uint32_t Count() override { return 1; }
    // Moves every open stream on to the clock's present.
    void Pump() override;
    [[nodiscard]] std::uint32_t Open(
        const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream) override;

    // Appends played samples to the recording; the first call fixes its format.
    void Record(const WaveFormat& format, const std::uint8_t* data, std::uint32_t bytes);
    // Streams register themselves while open, so that Pump reaches them.
    void Attach(WaveOut* stream) { streams_.push_back(stream); }
    void Detach(WaveOut* stream) { std::erase(streams_, stream); }

private:
    Clock& clock_;
    std::string recordPath_;
    WavWriter recorder_;
    bool recordTried_ = false;
    std::vector<WaveOut*> streams_;
};

} // namespace platform::headless
