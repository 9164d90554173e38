#include "platform/sound/headless/HeadlessWaveOut.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace platform::headless {

namespace {

// One open stream: blocks play one after another from the moment they are written, at the rate
// of the clock; time passes while the queue is empty too, but the position stops at the samples
// written.
class HeadlessWaveOutStream final : public WaveOut {
public:
    HeadlessWaveOutStream(
        HeadlessWaveOut& owner, Clock& clock, const WaveFormat& format, WaveOutDevices::Completion onDone)
        : owner_(owner)
        , clock_(clock)
        , format_(format)
        , frameBytes_(static_cast<std::uint32_t>(format.channels) * 2)
        , onDone_(std::move(onDone))
        , lastMs_(clock.Milliseconds())
    {
        owner_.Attach(this);
    }
    ~HeadlessWaveOutStream() override
    {
        (void)Close();
        owner_.Detach(this);
    }

    std::uint32_t Write(WaveBlock& block) override
    {
        if (closed_)
            return waveresult::kInvalidHandle;
        Advance();
        block.done = false;
        queue_.push_back(&block);
        written_ += block.bytes / frameBytes_;
        return waveresult::kOk;
    }

    std::uint32_t Position(std::uint64_t& samples) override
    {
        if (closed_)
            return waveresult::kInvalidHandle;
        Advance();
        samples = played_;
        return waveresult::kOk;
    }

    std::uint32_t Pause() override
    {
        Advance();
        paused_ = true;
        return waveresult::kOk;
    }

    std::uint32_t Restart() override
    {
        lastMs_ = clock_.Milliseconds();
        paused_ = false;
        return waveresult::kOk;
    }

    std::uint32_t Reset() override
    {
        if (closed_)
            return waveresult::kInvalidHandle;
        // Unplayed blocks are completed without being heard.
        while (!queue_.empty())
            Complete(false);
        played_ = written_ = headStart_ = 0;
        return waveresult::kOk;
    }

    std::uint32_t Close() override
    {
        if (closed_)
            return waveresult::kOk;
        (void)Reset();
        closed_ = true;
        return waveresult::kOk;
    }

    // Moves the play position on by the time since the last look and completes the blocks it
    // passed.
    void Advance()
    {
        const std::uint32_t now = clock_.Milliseconds();
        const std::uint32_t elapsed = now - lastMs_;
        lastMs_ = now;
        if (paused_ || closed_)
            return;
        // Counted in thousandths of a frame, so that no fraction of a millisecond is lost or
        // counted twice.
        pendingMilliframes_ += std::uint64_t { elapsed } * format_.sampleRate;
        const std::uint64_t due = pendingMilliframes_ / 1000;
        pendingMilliframes_ %= 1000;
        played_ = std::min(played_ + due, written_);
        if (played_ == written_)
            pendingMilliframes_ = 0; // an empty queue does not bank time for later blocks
        while (!queue_.empty()) {
            const std::uint64_t blockFrames = queue_.front()->bytes / frameBytes_;
            if (played_ - headStart_ < blockFrames)
                break;
            headStart_ += blockFrames;
            Complete(true);
        }
    }

private:
    void Complete(bool heard)
    {
        WaveBlock* block = queue_.front();
        queue_.pop_front();
        if (heard)
            owner_.Record(format_, block->data, block->bytes);
        if (onDone_)
            onDone_(*block);
        block->done = true;
    }

    HeadlessWaveOut& owner_;
    Clock& clock_;
    WaveFormat format_;
    std::uint32_t frameBytes_;
    WaveOutDevices::Completion onDone_;
    std::deque<WaveBlock*> queue_;
    std::uint32_t lastMs_;
    std::uint64_t pendingMilliframes_ = 0;
    std::uint64_t played_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t headStart_ = 0; // frames played before the head block
    bool paused_ = false;
    bool closed_ = false;
};

} // namespace

HeadlessWaveOut::HeadlessWaveOut(Clock& clock, std::string recordPath)
    : clock_(clock)
    , recordPath_(std::move(recordPath))
{
}

HeadlessWaveOut::~HeadlessWaveOut() = default;

std::uint32_t HeadlessWaveOut::Open(const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream)
{
    if (format.bitsPerSample != 16 || format.channels == 0 || format.sampleRate == 0) {
        stream.reset();
        return waveresult::kBadFormat;
    }
    stream = std::make_unique<HeadlessWaveOutStream>(*this, clock_, format, std::move(onDone));
    return waveresult::kOk;
}

void HeadlessWaveOut::Pump()
{
    for (WaveOut* stream : streams_)
        static_cast<HeadlessWaveOutStream*>(stream)->Advance();
}

void HeadlessWaveOut::Record(const WaveFormat& format, const std::uint8_t* data, std::uint32_t bytes)
{
    if (recordPath_.empty())
        return;
    if (!recordTried_) {
        recordTried_ = true;
        if (!recorder_.Open(recordPath_, PcmFormat::Make(format.sampleRate, format.channels, 16)))
            std::fprintf(stderr, "platform: wave-out recording %s cannot be written\n", recordPath_.c_str());
    }
    if (recorder_.IsOpen())
        recorder_.Append({ data, bytes });
}

} // namespace platform::headless
