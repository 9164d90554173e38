#pragma once

#include "video/audio/AudioDevice.h"
#include "video/audio/AudioSink.h"

#include <atomic>
#include <deque>
#include <optional>

namespace video {

// The audio output through a caller's AudioSink. Written buffers wait in a pending list until
// the sink's callback copies them into the sink stream and later retires them as played. The
// list is shared with the sink's thread under a lock word: the callback and the clock take it
// by an atomic exchange and skip their work when it is held; Write waits for it.
class SinkDevice final : public AudioDevice {
public:
    SinkDevice(AudioSink& sink, platform::WaveOutDevices& devices, platform::Clock& clock, int channels,
        std::uint32_t rate, std::int64_t startTime);
    ~SinkDevice() override;

    int Open(std::uint32_t rate) override;
    void Close() override;
    void Stop() override;
    void Write(std::uint32_t bytes) override;
    bool IsOpen() const override { return format_.has_value() && sinkStream_.load() != nullptr; }

    // The callback handed to the sink; `context` is the device.
    static std::uint32_t Callback(void* context, AudioSinkStream* stream, std::atomic<std::uint32_t>* blocksPlayed);

    std::int64_t WrittenBlocks() const { return writtenBlocks_; }
    std::int64_t PlayedBlocks() const { return playedBlocks_; }

private:
    struct Entry {
        Buffer* buffer;
        std::int64_t end; // written blocks after this buffer, -1 until copied
    };

    PositionAnswer QueryPosition(std::uint64_t& samples) override;
    bool TryLock() { return lock_.exchange(1, std::memory_order_acquire) == 0; }
    void WaitLock();
    void Unlock() { lock_.store(0, std::memory_order_release); }
    void CopyPending(AudioSinkStream& stream);
    void Retire(AudioSinkStream& stream, std::uint32_t count);
    void Release();

    AudioSink& sink_;
    std::optional<SinkFormat> format_;
    std::atomic<AudioSinkStream*> sinkStream_ = nullptr;
    std::deque<Entry> pending_;
    std::size_t cursor_ = 0; // first pending entry not yet copied
    std::atomic<bool> closing_ = false;
    std::atomic<int> activeCallbacks_ = 0;
    std::int64_t writtenBlocks_ = 0;
    std::int64_t playedBlocks_ = 0;
    std::atomic<int> lock_ = 0;
};

} // namespace video
