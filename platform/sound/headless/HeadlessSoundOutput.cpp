/*
 * Turns clock time into sound frames. AdvanceClock adds up the elapsed milliseconds, and Emit
 * catches up with that total, from the mixer while running and with silence while stopped. Nothing
 * is produced between calls, so Pump has to be called repeatedly while the output runs.
 */
#include "platform/sound/headless/HeadlessSoundOutput.h"

#include <algorithm>
#include <cstdio>

namespace platform::headless {

namespace {
constexpr std::size_t kChunkFrames = 1024;
} // namespace

HeadlessSoundOutput::HeadlessSoundOutput(Clock& clock, std::string recordPath)
    : clock_(clock)
    , recordPath_(std::move(recordPath))
{
}

HeadlessSoundOutput::~HeadlessSoundOutput()
{
    // Stop still mixes the frames due, so a mixer in use must be alive here.
    Stop();
    recorder_.Close();
}

bool HeadlessSoundOutput::Start(const PcmFormat& format, Mixer& mixer)
{
    if (started_ && format != format_) {
        // A new time line for the new rate; a recording keeps the format it was begun with.
        if (recorder_.IsOpen()) {
            std::fprintf(stderr, "platform: sound recording ends: the output format changed\n");
            recorder_.Close();
        }
        // Both totals restart together, because Emit works out the due frames from the whole
        // elapsed time at the current rate.
        elapsedMs_ = 0;
        framesDone_ = 0;
        lastMs_ = clock_.Milliseconds();
    }
    if (!started_)
        lastMs_ = clock_.Milliseconds();
    format_ = format;
    started_ = true;
    // Tried once only, so a later Start does not reopen the path after a recording has ended or
    // failed.
    if (!recordTried_ && !recordPath_.empty()) {
        recordTried_ = true;
        if (!recorder_.Open(recordPath_, format_)) {
            recordFailed_ = true;
            std::fprintf(stderr, "platform: cannot record sound to %s\n", recordPath_.c_str());
        }
    }
    AdvanceClock();
    // Fills the time spent stopped with silence before the new mixer takes over.
    Emit(false);
    mixer_ = &mixer;
    running_ = true;
    return true;
}

void HeadlessSoundOutput::Stop()
{
    if (!running_)
        return;
    // Must come before `running_` is cleared, or the last frames due would not be mixed.
    Pump();
    running_ = false;
    mixer_ = nullptr;
}

void HeadlessSoundOutput::Pump()
{
    if (!running_)
        return;
    AdvanceClock();
    Emit(true);
}

void HeadlessSoundOutput::AdvanceClock()
{
    const std::uint32_t now = clock_.Milliseconds();
    elapsedMs_ += static_cast<std::uint32_t>(now - lastMs_); // the clock wraps at 2^32 ms
    lastMs_ = now;
}

void HeadlessSoundOutput::Emit(bool mixed)
{
    // Taken from the total, so rounding does not add up: at 22050 Hz, 10 ms give 220 frames and 20
    // ms give 441, not 440.
    const std::uint64_t due = elapsedMs_ * format_.sampleRate / 1000;
    if (!mixed && !recorder_.IsOpen()) {
        // Unrecorded silence is only counted, so the mixer is not asked for it later.
        framesDone_ = due;
        return;
    }
    while (framesDone_ < due) {
        const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(due - framesDone_, kChunkFrames));
        mixBuffer_.assign(frames * format_.channels, 0);
        if (mixed)
            mixer_->Mix(mixBuffer_.data(), frames);
        Record(mixBuffer_.data(), mixBuffer_.size());
        framesDone_ += frames;
    }
}

void HeadlessSoundOutput::Record(const std::int16_t* samples, std::size_t count)
{
    if (!recorder_.IsOpen())
        return;
    recordBytes_.resize(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // Stored low byte first on any machine: -2 becomes 0xFFFE and is written as FE FF.
        const auto v = static_cast<std::uint16_t>(samples[i]);
        recordBytes_[2 * i] = static_cast<std::uint8_t>(v);
        recordBytes_[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    if (!recorder_.Append(recordBytes_)) {
        std::fprintf(stderr, "platform: sound recording to %s failed\n", recordPath_.c_str());
        recorder_.Close();
    }
}

} // namespace platform::headless
