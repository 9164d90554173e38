/*
 * Plays audio through a sink that asks for data by callback. Write appends the front ring buffer
 * to the pending list; the callback copies pending entries into the sink's stream and retires them
 * once the played count reaches their end. The cursor splits that list: entries before it are
 * copied and waiting to be played, those from it on are still to be copied. The lock guards the
 * list and the counters, and the callback only tries it, so it doesn't wait for the writer.
 */
#include "video/audio/SinkDevice.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace video {

SinkDevice::SinkDevice(AudioSink& sink, platform::WaveOutDevices& devices, platform::Clock& clock, int channels,
    std::uint32_t rate, std::int64_t startTime)
    : AudioDevice(devices, clock, channels, rate, startTime)
    , sink_(sink)
{
}

SinkDevice::~SinkDevice()
{
    // Must run here, while the members the callback uses still exist.
    Close();
}

int SinkDevice::Open(std::uint32_t rate)
{
    if (format_)
        Close();
    if (rate != 0)
        rate_ = rate;
    unit_ = rate_ == 11025 ? 1152 : 2304;
    // Set before Start because a callback may arrive at once and does nothing without a format. A
    // failed start clears it again.
    format_ = SinkFormat::Make(static_cast<std::uint16_t>(channels_), rate_);
    sink_.Stop();
    if (SinkFailed(sink_.Start(*format_, &SinkDevice::Callback, this))) {
        format_.reset();
        return 0;
    }
    FreeBuffers();
    NextBuffer();
    return 1;
}

void SinkDevice::WaitLock()
{
    while (!TryLock())
        std::this_thread::yield();
}

void SinkDevice::Write(std::uint32_t bytes)
{
    if (closing_)
        return;
    if (!format_) {
        Close();
        return;
    }
    // Until the first callback has delivered a stream, the block is dropped and the front buffer
    // stays in place.
    if (sinkStream_.load() == nullptr || ring_.empty())
        return;
    Buffer& current = *ring_.front();
    current.block.data = current.data.data();
    current.block.bytes = bytes;
    current.block.done = false;
    Enqueue(current);
    WaitLock();
    // The end of -1 is a placeholder until the entry has been copied.
    pending_.push_back({ &current, -1 });
    Unlock();
    Rotate();
}

std::uint32_t SinkDevice::Callback(void* context, AudioSinkStream* stream, std::atomic<std::uint32_t>* blocksPlayed)
{
    auto& self = *static_cast<SinkDevice*>(context);
    // Counted before closing_ is read. The other way round, Release could see zero while a
    // callback had already passed the test.
    ++self.activeCallbacks_;
    if (!self.closing_) {
        self.sinkStream_ = stream;
        // If the lock is busy, the entries and the sink's count stay untouched for the next
        // callback.
        if (self.TryLock()) {
            // Checked again under the lock: a close may have run since.
            if (!self.closing_ && self.format_ && stream) {
                self.CopyPending(*stream);
                self.Retire(*stream, blocksPlayed ? blocksPlayed->exchange(0) : 0);
            }
            self.Unlock();
        }
        self.strategy_.Feed(self.queuedFrames_);
    }
    --self.activeCallbacks_;
    return 0;
}

void SinkDevice::CopyPending(AudioSinkStream& stream)
{
    const std::uint16_t blockAlign = format_->BlockAlign();
    bool copied = false;
    while (cursor_ < pending_.size()) {
        Entry& entry = pending_[cursor_];
        const std::uint32_t length = entry.buffer->block.bytes;
        std::uint8_t* first = nullptr;
        std::uint8_t* second = nullptr;
        std::uint32_t firstLength = 0;
        std::uint32_t secondLength = 0;
        // On refusal the cursor doesn't move, so the next callback tries the same entry again.
        if (SinkFailed(stream.Lock(length, first, firstLength, second, secondLength)) || !first || firstLength == 0)
            return;
        // The regions come from the caller: never copy more than the buffer holds.
        const std::uint32_t firstCopy = std::min(firstLength, length);
        // For 4608 bytes with regions of 3000 and 5000, the copies are 3000 and 1608.
        const std::uint32_t secondCopy = second ? std::min(secondLength, length - firstCopy) : 0;
        std::memcpy(first, entry.buffer->data.data(), firstCopy);
        if (secondCopy)
            std::memcpy(second, entry.buffer->data.data() + firstCopy, secondCopy);
        if (SinkFailed(stream.Unlock(first, firstLength, second, secondLength)))
            return;
        // Ends are running totals: with a block align of 4, two buffers of 4608 bytes end at 1152
        // and 2304.
        writtenBlocks_ += (firstCopy + secondCopy) / blockAlign;
        entry.end = writtenBlocks_;
        ++cursor_;
        copied = true;
    }
    if (copied)
        stream.Commit();
}

void SinkDevice::Retire(AudioSinkStream& stream, std::uint32_t count)
{
    std::uint32_t bytes = 0;
    if (SinkFailed(stream.GetPlayed(bytes)))
        return;
    playedBlocks_ += count + bytes / format_->BlockAlign();
    // The cursor test protects uncopied entries, whose end of -1 would pass the comparison. With
    // ends 1152 and 2304 and 1500 blocks played, only the first leaves. The cursor drops with each
    // removal to stay on the same entry.
    while (cursor_ > 0 && pending_.front().end <= playedBlocks_) {
        pending_.front().buffer->block.done = true;
        Unqueue(*pending_.front().buffer);
        pending_.pop_front();
        --cursor_;
    }
}

AudioDevice::PositionAnswer SinkDevice::QueryPosition(std::uint64_t& samples)
{
    AudioSinkStream* stream = sinkStream_;
    // With the lock busy, the last known count is answered instead of waiting.
    if (stream && TryLock()) {
        std::uint32_t bytes = 0;
        const std::uint32_t result = stream->GetPlayed(bytes);
        if (result == kSinkNoPosition) {
            Unlock();
            return PositionAnswer::NoPosition;
        }
        // The stream reports bytes since the last query, so they must be added here or Retire
        // would miss them.
        if (!SinkFailed(result))
            playedBlocks_ += bytes / format_->BlockAlign();
        Unlock();
    }
    samples = static_cast<std::uint64_t>(playedBlocks_ / 2);
    return PositionAnswer::Samples;
}

void SinkDevice::Release()
{
    // The sink stops first, then any callback still inside finishes before the buffers go:
    // no callback reads a freed buffer or the device's lists.
    closing_ = true;
    sink_.Stop();
    while (activeCallbacks_ > 0)
        std::this_thread::yield();
    WaitLock();
    DropPartial();
    FreeBuffers();
    // Entries point into the buffers just freed, so they go under the same lock.
    pending_.clear();
    cursor_ = 0;
    format_.reset();
    sinkStream_ = nullptr;
    queued_ = 0;
    queuedFrames_ = 0;
    writtenBlocks_ = 0;
    playedBlocks_ = 0;
    Unlock();
    // Cleared last, so the device can be opened again.
    closing_ = false;
}

void SinkDevice::Stop()
{
    // Does nothing before the first callback, whereas Close releases in any state.
    if (sinkStream_.load() == nullptr)
        return;
    Release();
}

void SinkDevice::Close()
{
    Release();
}

} // namespace video
