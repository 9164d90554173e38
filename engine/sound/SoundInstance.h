#pragma once

#include "engine/sound/Sound.h"

namespace engine {

// A playing copy of a sound, with its own buffer (a duplicate sharing the sound's data, or one of
// its own read from the file), play state, volume ramp and auto-delete flag. It lives in
// PlayingList from its activation; the sound manager ticks it and deletes it once it is stopped
// when it is auto-delete. Adds Play, Stop, Pause, Resume and Rewind, in this order.
class SoundInstance : public Sound {
public:
    static constexpr ClassId kClassId = 0x2041;
    // Attempts to play a buffer that keeps reporting itself lost; a device that never comes back
    // must not hang the main loop.
    static constexpr int kMaxLostRetries = 3;

    // `source`: the buffer to duplicate, or null to read the file at activation.
    SoundInstance(const char* name, const char* description, const char* fileName, std::uint8_t flags, float volume,
        float pan, bool autoDelete, platform::SoundBuffer* source);
    // Leaves PlayingList and releases the buffer.
    ~SoundInstance() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;

    // With a sound device: reads the file when there is no buffer yet, applies volume and pan and
    // joins PlayingList.
    void Activate() override;
    // Leaves PlayingList, clears GLOBAL and releases the buffer.
    void Deactivate() override;
    // Also clears the volume ramp and the step time.
    void Reset() override;
    // End detection, time limit and volume ramp, over the step time the manager has set.
    void Update() override;

    // Plays from the current position, looping with LOOP or STREAM; a lost buffer is rebuilt from
    // the file and played again.
    virtual void Play();
    virtual void Stop();
    // Stops to be resumed later.
    virtual void Pause();
    // Plays again unless stopped.
    virtual void Resume();
    virtual void Rewind();

    // Ramps the volume from the present one to `target` over `time` ms of update steps.
    void FadeTo(float target, std::uint32_t time);
    // Ramps to 0, and stops at the end when asked.
    void FadeOut(std::uint32_t time, bool stopAtEnd);

    bool IsStopped() const { return stopped_; }
    bool IsPaused() const { return paused_; }
    bool IsAutoDelete() const { return autoDelete_; }
    // An instance its owner held on to is handed to the manager, which deletes it once stopped.
    void SetAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }
    bool IsRamping() const { return ramping_; }
    // Whether the instance has ever started playing; an instance that was made stopped, to be
    // played later, is not auto-deleted before that.
    bool HasPlayed() const { return hasPlayed_; }
    void SetStepTime(std::uint32_t ms) { stepTime_ = ms; }
    void SetTimeLimit(std::uint32_t ms)
    {
        playedTime_ = 0;
        timeLimit_ = ms;
    }

protected:
    // Releases the buffer and reads it anew from the file (after a loss).
    virtual void RebuildBuffer();

    bool stopped_ = false;
    bool paused_ = false;
    bool autoDelete_ = false;
    bool ramping_ = false;
    bool stopAtRampEnd_ = false;
    bool hasPlayed_ = false;
    float rampStart_ = 0.0f;
    float rampChange_ = 0.0f;
    std::uint32_t rampTime_ = 0;
    std::uint32_t rampElapsed_ = 0;
    std::uint32_t stepTime_ = 0;
    std::uint32_t playedTime_ = 0;
    std::uint32_t timeLimit_ = 0;
};

} // namespace engine
