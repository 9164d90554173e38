#pragma once

#include "platform/sound/WaveOut.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {

class WaveOutFake;

// The stream of WaveOutFake. Written blocks wait until the test plays them.
class WaveOutFakeStream final : public WaveOut {
public:
    WaveOutFakeStream(
        WaveOutFake& owner, const WaveFormat& format, WaveOutDevices::Completion onDone, std::uint32_t writeResult);
    ~WaveOutFakeStream() override;

    [[nodiscard]] std::uint32_t Write(WaveBlock& block) override;
    [[nodiscard]] std::uint32_t Position(std::uint64_t& samples) override;
    [[nodiscard]] std::uint32_t Pause() override;
    [[nodiscard]] std::uint32_t Restart() override;
    [[nodiscard]] std::uint32_t Reset() override;
    [[nodiscard]] std::uint32_t Close() override;

    // Plays the given number of samples (frames of all channels) from the queued blocks. Every
    // block played to its end is marked done and its completion runs on another thread; Play
    // returns after those completions have run. Samples beyond the queued data are not counted.
    void Play(std::uint64_t samples);

    const WaveFormat& Format() const { return format_; }
    std::size_t QueuedBlocks() const;
    bool Paused() const { return paused_; }
    bool Closed() const { return closed_; }

private:
    void CompleteOnOtherThread(std::vector<WaveBlock*> blocks);

    WaveOutFake& owner_;
    WaveFormat format_;
    WaveOutDevices::Completion onDone_;
    std::uint32_t writeResult_;
    mutable std::mutex mutex_;
    std::deque<WaveBlock*> queue_;
    std::uint32_t playedInHead_ = 0; // bytes of the first queued block already played
    std::uint64_t position_ = 0;
    bool paused_ = false;
    bool closed_ = false;
};

} // namespace platform
