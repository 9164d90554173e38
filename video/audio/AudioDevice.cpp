/*
 * Plays decoded frames through the wave-out device and derives the movie's clock from the samples
 * played. PutSample fills the ring's front buffer, EndFrame hands it over, and Rotate moves it to
 * the back, to be reused once the device has marked it done. Completion arrives on the device's
 * own thread, where it lowers the atomic counts and feeds the strategy filter. The device is
 * released before the buffers are freed.
 */
#include "video/audio/AudioDevice.h"

namespace video {

AudioDevice::AudioDevice(
    platform::WaveOutDevices& devices, platform::Clock& clock, int channels, std::uint32_t rate, std::int64_t startTime)
    : devices_(devices)
    , clock_(clock)
    , channels_(channels == 2 ? 2 : 1)
    , rate_(rate)
    , unit_(UnitFor(rate))
    , lastBase_(startTime)
{
    NextBuffer();
}

AudioDevice::~AudioDevice()
{
    // The completion callback captures this object, so the stream has to be closed before the
    // members go away.
    if (stream_)
        AudioDevice::Close();
}

std::int64_t AudioDevice::ResetClock(AudioDevice* device)
{
    if (device) {
        device->lastBase_ = device->elapsed_ = device->lastResult_ = 0;
        device->systemBase_ = device->clockBase_ = 0;
        device->positionValid_ = false;
        device->rebase_ = true;
        device->onSystemTimer_ = false;
        device->firstPosition_ = true;
        device->lastSystemTime_ = device->weekBase_ = device->firstBase_ = 0;
    }
    return kWeekMs;
}

std::int64_t AudioDevice::Clock(double msPerSample, bool audioOn, bool resync, std::int64_t base, std::int64_t offset)
{
    const std::int64_t now = static_cast<std::int64_t>(clock_.Milliseconds()) - offset;
    // System time takes over only after a sound position has been seen; before that there is no
    // reading to continue from.
    if (positionValid_ && (resync || !audioOn || (onSystemTimer_ && !IsOpen()))) {
        if (rebase_) {
            systemBase_ = now;
            // Adds the time passed since the last reading, so the clock does not jump: a reading
            // of 604805000 taken at system time 20000 continues as 604805040 at 20040.
            clockBase_ = lastResult_ - lastSystemTime_ + now;
            rebase_ = false;
            onSystemTimer_ = true;
        }
        lastSystemTime_ = now;
        elapsed_ = now - systemBase_;
        lastResult_ = clockBase_ + elapsed_;
        return lastResult_;
    }
    // Sound may drive the clock again, so the next switch to system time has to take a fresh base.
    if (positionValid_)
        rebase_ = true;
    if (IsOpen()) {
        lastBase_ = base;
        std::uint64_t samples = 0;
        const PositionAnswer answer = QueryPosition(samples);
        if (answer == PositionAnswer::NoPosition)
            return -1;
        // A count of 0 means nothing has been heard yet, and the plain system time is answered
        // below.
        if (answer == PositionAnswer::Samples && samples != 0) {
            positionValid_ = true;
            // At 0.03125 ms a sample, 32000 samples are 1000 ms; with a base of 500 the first
            // reading is 604801500.
            const auto played = static_cast<std::int64_t>(msPerSample * static_cast<double>(samples));
            // Coming back from system time, the base is taken anew from the caller's value;
            // otherwise it is set only at the first position.
            if (onSystemTimer_) {
                onSystemTimer_ = false;
                clockBase_ = base + kWeekMs;
            } else if (firstPosition_) {
                firstPosition_ = false;
                firstBase_ = base;
                weekBase_ = base + kWeekMs;
                clockBase_ = weekBase_;
            }
            lastSystemTime_ = now;
            lastResult_ = clockBase_ + played;
            return lastResult_;
        }
    }
    return now;
}

AudioDevice::PositionAnswer AudioDevice::QueryPosition(std::uint64_t& samples)
{
    // A failed query gives None, which sends Clock to the system time. Its -1 answer needs an
    // override that returns NoPosition.
    return stream_->Position(samples) == platform::waveresult::kOk ? PositionAnswer::Samples : PositionAnswer::None;
}

void AudioDevice::PutSample(int channel, std::int16_t sample)
{
    if (!IsOpen() || ring_.empty() || channel < 0 || channel >= channels_)
        return;
    std::vector<std::uint8_t>& data = ring_.front()->data;
    std::uint32_t& pos = writePos_[channel];
    // A frame never fills a buffer past its end; the bound only guards against streams whose
    // layout changes after the device was opened.
    if (pos + 2 > data.size())
        return;
    const auto value = static_cast<std::uint16_t>(sample);
    data[pos] = static_cast<std::uint8_t>(value);
    data[pos + 1] = static_cast<std::uint8_t>(value >> 8);
    // Channels are interleaved: in stereo, channel 0 writes at bytes 0, 4, 8 and channel 1 at 2,
    // 6, 10; mono advances by 2.
    pos += 2 * channels_;
}

int AudioDevice::Open(std::uint32_t rate)
{
    if (devices_.Count() == 0)
        return 0;
    if (stream_)
        Close();
    if (rate != 0)
        rate_ = rate;
    unit_ = UnitFor(rate_);
    const platform::WaveFormat format { rate_, static_cast<std::uint16_t>(channels_), 16 };
    if (devices_.Open(
            format, [this](platform::WaveBlock& block) { OnDone(block); }, stream_)
        != platform::waveresult::kOk) {
        stream_.reset();
        return 0;
    }
    // A device that cannot be reset counts as failed and is closed again, so Open never answers 1
    // without a usable stream.
    if (stream_->Reset() != platform::waveresult::kOk) {
        Close();
        return 0;
    }
    FreeBuffers(); // buffers of a previous rate may be too small for this one
    NextBuffer();
    return 1;
}

void AudioDevice::OnDone(const platform::WaveBlock& block)
{
    // Enqueue stored the buffer's address in block.user. The filter is fed the queue level as it
    // stands without this buffer.
    strategy_.Feed(Unqueue(*static_cast<const Buffer*>(block.user)));
}

void AudioDevice::Enqueue(Buffer& buffer)
{
    buffer.block.user = &buffer;
    buffer.frames = framesFilled_;
    ++queued_;
    queuedFrames_ += buffer.frames;
}

int AudioDevice::Unqueue(const Buffer& buffer)
{
    --queued_;
    // The atomic subtraction itself yields the new level, so a change on the other thread cannot
    // slip in between.
    return queuedFrames_ -= buffer.frames;
}

void AudioDevice::Write(std::uint32_t bytes)
{
    if (!stream_ || ring_.empty())
        return;
    Buffer& current = *ring_.front();
    current.block.data = current.data.data();
    current.block.bytes = bytes;
    Enqueue(current);
    if (stream_->Write(current.block) != platform::waveresult::kOk) {
        Unqueue(current);
        DropPartial(); // the failed buffer must not be written again by Close
        Close();
        return;
    }
    Rotate();
}

void AudioDevice::Rotate()
{
    // Done only after a successful hand-over: the front then holds the buffer queued longest, the
    // likeliest to be free.
    ring_.push_back(std::move(ring_.front()));
    ring_.pop_front();
    NextBuffer();
}

void AudioDevice::EndFrame()
{
    // Counted before the hand-over, because Enqueue copies this number into the buffer.
    ++framesFilled_;
    if (Filled() > 0)
        Write(Filled());
}

void AudioDevice::NextBuffer()
{
    // If the buffer queued longest is still playing, the ring grows by one instead of waiting.
    if (ring_.empty() || !ring_.front()->block.done) {
        // A unit of 2304 gives 4608 bytes: 1152 samples of 2 bytes for 2 channels.
        auto buffer = std::make_unique<Buffer>();
        // One frame: at most 1152 samples a channel, two units at the output rate.
        buffer->data.assign(2 * unit_, 0);
        ring_.push_front(std::move(buffer));
        ++buffersAllocated_;
    }
    DropPartial();
}

void AudioDevice::FreeBuffers()
{
    ring_.clear();
    buffersAllocated_ = 0;
}

void AudioDevice::Close()
{
    if (!stream_)
        return;
    // A failing Write calls Close itself, having emptied the partial buffer first, so the nested
    // call does not write again.
    if (Filled() > 0)
        Write(Filled());
    DropPartial();
    if (!stream_)
        return; // the write failed and closed the device
    // Buffers still playing get at most 100 ms once; then the device is reset, which finishes
    // every queued buffer.
    bool waited = false;
    for (const auto& buffer : ring_) {
        if (buffer->block.done)
            continue;
        // One wait of up to 10 times 10 ms serves the whole ring; later unfinished buffers are not
        // waited for.
        if (!waited) {
            waited = true;
            for (int i = 0; i < 10 && !buffer->block.done; ++i)
                clock_.Sleep(10);
        }
        if (!buffer->block.done)
            (void)stream_->Reset();
    }
    (void)stream_->Close();
    // The stream goes before the buffers, whose memory it may use until then.
    stream_.reset();
    FreeBuffers();
    queued_ = 0;
    queuedFrames_ = 0;
}

void AudioDevice::Stop()
{
    if (!stream_)
        return;
    (void)stream_->Pause();
    // Reset follows the pause and gives back the queued buffers unplayed.
    clock_.Sleep(50);
    (void)stream_->Reset();
    // Without this, Close would still play the partly filled buffer.
    DropPartial();
    Close();
}

int AudioDevice::QueuedBlocks() const
{
    // Until a first position is known the level is reported as unknown, even with frames queued.
    if (!IsOpen() || ring_.empty() || !positionValid_)
        return -1;
    return queuedFrames_;
}

} // namespace video
