/*
 * Plays queued blocks through SDL, whose audio thread calls Fill to copy them out and finish each
 * one at its end. The queue and the byte counts are shared with that thread, so the caller's
 * methods take the device lock, which SDL also holds around the callback. Blocks are queued by
 * pointer: each block and its data must stay alive until it is completed.
 */
#include "platform/sound/sdl/WaveOutSdlStream.h"

#include "platform/sdl/SdlLibrary.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::sdl {

WaveOutSdlStream::WaveOutSdlStream(const WaveFormat& format, WaveOutDevices::Completion onDone)
    : format_(format)
    , onDone_(std::move(onDone))
{
}

WaveOutSdlStream::~WaveOutSdlStream()
{
    (void)Close();
}

std::uint32_t WaveOutSdlStream::Start()
{
    SDL_AudioSpec wanted {};
    wanted.freq = static_cast<int>(format_.sampleRate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format_.channels);
    wanted.samples = 1024;
    wanted.callback = [](void* user, Uint8* out, int length) { Fill(user, out, length); };
    wanted.userdata = this;
    SDL_AudioSpec obtained {};
    // The last argument allows no changes, so Fill can copy the blocks' bytes as they are.
    device_ = Sdl().OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0)
        return waveresult::kAllocated;
    Sdl().PauseAudioDevice(device_, 0);
    return waveresult::kOk;
}

std::uint32_t WaveOutSdlStream::Write(WaveBlock& block)
{
    if (device_ == 0)
        return waveresult::kInvalidHandle;
    // Cleared before queueing; afterwards it could erase the mark of a block Fill had already
    // finished.
    block.done = false;
    Sdl().LockAudioDevice(device_);
    queue_.push_back(&block);
    Sdl().UnlockAudioDevice(device_);
    return waveresult::kOk;
}

std::uint32_t WaveOutSdlStream::Position(std::uint64_t& samples)
{
    if (device_ == 0)
        return waveresult::kInvalidHandle;
    Sdl().LockAudioDevice(device_);
    // Counts what was handed to SDL, which may not have been heard yet: 4096 bytes in stereo are
    // 1024 samples.
    samples = playedBytes_ / (format_.channels * 2u);
    Sdl().UnlockAudioDevice(device_);
    return waveresult::kOk;
}

std::uint32_t WaveOutSdlStream::Pause()
{
    if (device_ == 0)
        return waveresult::kInvalidHandle;
    Sdl().PauseAudioDevice(device_, 1);
    return waveresult::kOk;
}

std::uint32_t WaveOutSdlStream::Restart()
{
    if (device_ == 0)
        return waveresult::kInvalidHandle;
    Sdl().PauseAudioDevice(device_, 0);
    return waveresult::kOk;
}

std::uint32_t WaveOutSdlStream::Reset()
{
    if (device_ == 0)
        return waveresult::kInvalidHandle;
    Sdl().LockAudioDevice(device_);
    // Runs completions on the caller's thread, under the lock so that Fill cannot finish the same
    // blocks as well.
    for (WaveBlock* block : queue_) {
        if (onDone_)
            onDone_(*block);
        block->done = true;
    }
    queue_.clear();
    playedInHead_ = 0;
    playedBytes_ = 0;
    Sdl().UnlockAudioDevice(device_);
    return waveresult::kOk;
}

std::uint32_t WaveOutSdlStream::Close()
{
    if (device_ == 0)
        return waveresult::kOk;
    (void)Reset();
    // Closing waits for SDL's audio thread, so no completion runs after this returns.
    Sdl().CloseAudioDevice(device_);
    // Zero marks the stream closed: a second Close does nothing and the other calls answer an
    // invalid handle.
    device_ = 0;
    return waveresult::kOk;
}

void WaveOutSdlStream::Fill(void* user, std::uint8_t* out, int length)
{
    auto& self = *static_cast<WaveOutSdlStream*>(user);
    std::size_t filled = 0;
    const auto wanted = static_cast<std::size_t>(length);
    // One request may span blocks: 4096 bytes from two blocks of 3000 take all of the first and
    // 1096 of the second.
    while (filled < wanted && !self.queue_.empty()) {
        WaveBlock& head = *self.queue_.front();
        const std::size_t take = std::min<std::size_t>(wanted - filled, head.bytes - self.playedInHead_);
        std::memcpy(out + filled, head.data + self.playedInHead_, take);
        filled += take;
        self.playedInHead_ += static_cast<std::uint32_t>(take);
        self.playedBytes_ += take;
        if (self.playedInHead_ >= head.bytes) {
            // Taken off before the completion runs, so a block written from there joins a queue
            // without the finished one.
            self.queue_.pop_front();
            self.playedInHead_ = 0;
            if (self.onDone_)
                self.onDone_(head);
            head.done = true;
        }
    }
    // Silence for whatever the queue could not fill. It is not added to `playedBytes_`, so the
    // position stands still while no data is queued.
    std::memset(out + filled, 0, wanted - filled);
}

} // namespace platform::sdl
