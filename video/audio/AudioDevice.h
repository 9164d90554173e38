#pragma once

#include "platform/clock/Clock.h"
#include "platform/sound/WaveOut.h"
#include "video/audio/SampleOutput.h"
#include "video/audio/StrategyFeed.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace video {

// A movie's audio output through the wave-out device, and at the same time the movie's clock.
// Samples are collected in a ring of buffers; each decoded frame is handed to the device in a
// buffer of its own. Everything but the completion callback runs on the host thread.
//
// The queue level that the strategy filter and the player read counts decoded audio frames (one
// frame whatever its channels): the filter's target is a few hundred milliseconds of sound, and
// it runs once for every frame played, so that it follows the queue closely.
class AudioDevice : public SampleOutput {
public:
    // The clock's base: one week in milliseconds, so that clock readings never come near 0.
    static constexpr std::int64_t kWeekMs = 604'800'000;

    AudioDevice(platform::WaveOutDevices& devices, platform::Clock& clock, int channels, std::uint32_t rate,
        std::int64_t startTime);
    ~AudioDevice() override;

    // The clock in milliseconds: the played audio while a position is known, else the system time
    // less the offset (continuing from the last reading after a switch). -1 when the output has
    // no position to report.
    virtual std::int64_t Clock(double msPerSample, bool audioOn, bool resync, std::int64_t base, std::int64_t offset);
    // Clears the clock state; answers the clock's starting value.
    static std::int64_t ResetClock(AudioDevice* device);
    // Stores one sample at the channel's write position; dropped while closed.
    void PutSample(int channel, std::int16_t sample) override;
    // 1 playing, 0 failed. Rate 0 keeps the previous rate. An open device is closed first.
    virtual int Open(std::uint32_t rate);
    // Plays out the partial buffer, then releases every buffer and the device.
    virtual void Close();
    // Silences at once and closes.
    virtual void Stop();
    // Hands the current buffer with that many bytes to playback.
    virtual void Write(std::uint32_t bytes);

    // Called after each decoded frame: hands the frame to the device.
    void EndFrame();
    // The queue level: decoded frames handed to the device and not yet played; -1 when nothing
    // can be told.
    int QueuedBlocks() const;
    // Attaches the strategy manager (null detaches it); once this returns, the previous one is no
    // longer called.
    void SetStrategyManager(StrategyFilter* manager) { strategy_.Set(manager); }

    virtual bool IsOpen() const { return stream_ != nullptr; }
    int BuffersAllocated() const { return buffersAllocated_; }
    bool PositionValid() const { return positionValid_; }
    int Queued() const { return queued_; }
    std::uint32_t Rate() const { return rate_; }
    int Channels() const { return channels_; }
    std::uint32_t Unit() const { return unit_; }

protected:
    struct Buffer {
        std::vector<std::uint8_t> data;
        platform::WaveBlock block; // block.user points back at the buffer
        int frames = 0; // decoded frames in the block handed over
    };
    enum class PositionAnswer { None, Samples, NoPosition };

    // The played samples of the open output.
    virtual PositionAnswer QueryPosition(std::uint64_t& samples);
    // Makes the ring's first buffer a free one (allocating when needed) and points the write
    // positions at it.
    void NextBuffer();
    // Moves the current (just handed over) buffer to the end of the ring and takes the next one.
    void Rotate();
    void DropPartial() { writePos_[0] = 0, writePos_[1] = 2, framesFilled_ = 0; }
    // Before a buffer is handed over: it joins the queued count and its frames the queue level
    // (undone by Unqueue when the hand-over fails). Counting first matters: the device may finish
    // the buffer on its own thread before the hand-over returns.
    void Enqueue(Buffer& buffer);
    // Takes a handed-over buffer out of the counts once it was played or given back; answers the
    // queue level.
    int Unqueue(const Buffer& buffer);
    void FreeBuffers();
    std::uint32_t Filled() const { return writePos_[0]; }

    platform::WaveOutDevices& devices_;
    platform::Clock& clock_;
    int channels_;
    std::uint32_t rate_;
    std::uint32_t unit_;
    std::deque<std::unique_ptr<Buffer>> ring_; // front: the buffer being filled; back: queued last
    int buffersAllocated_ = 0;
    std::uint32_t writePos_[2] = { 0, 2 };
    std::atomic<int> queued_ = 0; // changed by the host thread and the device's thread
    std::atomic<int> queuedFrames_ = 0; // likewise
    int framesFilled_ = 0; // frames in the buffer being filled
    StrategyFeed strategy_;
    bool positionValid_ = false;

private:
    static std::uint32_t UnitFor(std::uint32_t rate) { return rate == 11025 ? 1152 : 2304; }
    void OnDone(const platform::WaveBlock& block);

    std::unique_ptr<platform::WaveOut> stream_;
    // Clock state.
    std::int64_t lastBase_ = 0;
    std::int64_t elapsed_ = 0;
    std::int64_t lastResult_ = 0;
    std::int64_t systemBase_ = 0;
    std::int64_t clockBase_ = 0;
    bool rebase_ = true;
    bool onSystemTimer_ = false;
    bool firstPosition_ = true;
    std::int64_t lastSystemTime_ = 0;
    std::int64_t weekBase_ = 0;
    std::int64_t firstBase_ = 0;
};

} // namespace video
