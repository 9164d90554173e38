/*
 * Keeps written blocks queued until Play or Reset takes them off, then finishes them on a
 * short-lived thread that is joined before the call returns. The mutex is released before
 * completions run, so a completion may call Write without a deadlock. Bytes and resets are tallied
 * in the owning device, which must therefore outlive its streams.
 */
#include "platform/sound/WaveOutFakeStream.h"

#include "platform/sound/WaveOutFake.h"

#include <algorithm>
#include <thread>

namespace platform {

WaveOutFakeStream::WaveOutFakeStream(
    WaveOutFake& owner, const WaveFormat& format, WaveOutDevices::Completion onDone, std::uint32_t writeResult)
    : owner_(owner)
    , format_(format)
    , onDone_(std::move(onDone))
    , writeResult_(writeResult)
{
}

WaveOutFakeStream::~WaveOutFakeStream()
{
    (void)Close();
    // A newer stream may have taken this place, and its pointer must stay.
    if (owner_.last_ == this)
        owner_.last_ = nullptr;
}

std::uint32_t WaveOutFakeStream::Write(WaveBlock& block)
{
    std::lock_guard lock(mutex_);
    if (closed_)
        return waveresult::kInvalidHandle;
    if (writeResult_ != waveresult::kOk)
        return writeResult_;
    block.done = false;
    // Recorded at write time, so blocks that are later reset unplayed are in the record too.
    owner_.written_.insert(owner_.written_.end(), block.data, block.data + block.bytes);
    queue_.push_back(&block);
    return waveresult::kOk;
}

std::uint32_t WaveOutFakeStream::Position(std::uint64_t& samples)
{
    std::lock_guard lock(mutex_);
    samples = position_;
    return closed_ ? waveresult::kInvalidHandle : waveresult::kOk;
}

std::uint32_t WaveOutFakeStream::Pause()
{
    std::lock_guard lock(mutex_);
    paused_ = true;
    return waveresult::kOk;
}

std::uint32_t WaveOutFakeStream::Restart()
{
    std::lock_guard lock(mutex_);
    paused_ = false;
    return waveresult::kOk;
}

std::uint32_t WaveOutFakeStream::Reset()
{
    std::vector<WaveBlock*> finished;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return waveresult::kInvalidHandle;
        finished.assign(queue_.begin(), queue_.end());
        queue_.clear();
        playedInHead_ = 0;
        position_ = 0;
        ++owner_.resets_;
    }
    CompleteOnOtherThread(std::move(finished));
    return waveresult::kOk;
}

std::uint32_t WaveOutFakeStream::Close()
{
    if (closed_)
        return waveresult::kOk;
    (void)Reset();
    std::lock_guard lock(mutex_);
    // Set only after Reset, which refuses a closed stream and would leave the queued blocks
    // unfinished.
    closed_ = true;
    return waveresult::kOk;
}

void WaveOutFakeStream::Play(std::uint64_t samples)
{
    const std::uint32_t frameBytes = format_.channels * 2u;
    std::vector<WaveBlock*> finished;
    {
        std::lock_guard lock(mutex_);
        // With two stereo blocks of 4000 bytes (1000 frames each), Play(1500) finishes the first
        // and leaves `playedInHead_` at 2000 in the second.
        while (samples > 0 && !queue_.empty() && !closed_) {
            WaveBlock& head = *queue_.front();
            const std::uint64_t headSamples = (head.bytes - playedInHead_) / frameBytes;
            const std::uint64_t now = std::min(samples, headSamples);
            playedInHead_ += static_cast<std::uint32_t>(now * frameBytes);
            position_ += now;
            samples -= now;
            // Trailing bytes short of a frame count as played. A stereo block of 4002 bytes ends
            // after 1000 frames; waiting for its last 2 bytes would loop forever with `now` at 0.
            if (head.bytes - playedInHead_ < frameBytes) {
                finished.push_back(&head);
                queue_.pop_front();
                playedInHead_ = 0;
            }
        }
    }
    CompleteOnOtherThread(std::move(finished));
}

std::size_t WaveOutFakeStream::QueuedBlocks() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void WaveOutFakeStream::CompleteOnOtherThread(std::vector<WaveBlock*> blocks)
{
    if (blocks.empty())
        return;
    // The thread captures `blocks` by reference, which the join below keeps alive.
    std::thread device([this, &blocks] {
        for (WaveBlock* block : blocks) {
            if (onDone_)
                onDone_(*block);
            // Set after the callback, so a completion still sees its block as unfinished.
            block->done = true;
        }
    });
    device.join();
}

} // namespace platform
