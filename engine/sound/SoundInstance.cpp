/*
 * A playing copy of a sound, with its own buffer, play state and volume ramp. The buffer is a
 * duplicate of the source's or, failing that, is loaded from the file in Activate, which also puts
 * the instance in PlayingList. Play, Stop and Pause keep stopped_ and paused_ in step with the
 * buffer, and Update reads them to tell a finished sound from a paused one. Update advances played
 * time and fades by stepTime_, which must be set beforehand.
 */
#include "engine/sound/SoundInstance.h"

#include "engine/sound/SoundMgr.h"
#include "platform/sound/SoundResult.h"

namespace engine {

SoundInstance::SoundInstance(const char* name, const char* description, const char* fileName, std::uint8_t flags,
    float volume, float pan, bool autoDelete, platform::SoundBuffer* source)
    : Sound(name, description, fileName, flags, volume, pan)
    , autoDelete_(autoDelete)
{
    // This has to follow the base constructor, whose Reset drops the buffer.
    if (source) {
        const std::uint32_t result = source->Duplicate(buffer_);
        if (platform::soundresult::Failed(result)) {
            // With buffer_ null, Activate falls back to reading the wave file.
            buffer_.reset();
            SetError(result);
        }
    }
}

SoundInstance::~SoundInstance()
{
    SoundManager().PlayingList.Remove(this);
}

bool SoundInstance::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Sound::IsKindOf(id);
}

ClassId SoundInstance::GetClassId() const
{
    return kClassId;
}

void SoundInstance::Activate()
{
    if (!ActiveSoundDevice) {
        // Without a device nothing plays, but the manager still owns the instance: one that its
        // holder lets go of is deleted with the others rather than lost.
        if (!SoundManager().PlayingList.Contains(this))
            SoundManager().PlayingList.Append(this);
        return;
    }
    if (!buffer_)
        CreateBuffer();
    SetVolume(volume_);
    SetPan(pan_);
    SoundManager().PlayingList.Append(this);
}

void SoundInstance::Deactivate()
{
    SoundManager().PlayingList.Remove(this);
    // GLOBAL is cleared first because Sound::Deactivate keeps the buffer of a global sound, and an
    // instance has to let its own go.
    flags_ &= static_cast<std::uint8_t>(~kGlobal);
    Sound::Deactivate();
}

void SoundInstance::Reset()
{
    Sound::Reset();
    ramping_ = false;
    stopAtRampEnd_ = false;
    rampStart_ = 0.0f;
    rampChange_ = 0.0f;
    rampTime_ = 0;
    rampElapsed_ = 0;
    stepTime_ = 0;
}

void SoundInstance::RebuildBuffer()
{
    ReleaseBuffer();
    CreateBuffer();
    SetVolume(volume_);
    SetPan(pan_);
}

void SoundInstance::Play()
{
    if (!buffer_ || !ActiveSoundDevice)
        return;
    // A stream's buffer is a ring, so it loops even when the sound has no LOOP flag.
    const bool looping = (flags_ & (kLoop | kStream)) != 0;
    std::uint32_t result = buffer_->Play(looping);
    // A lost buffer is rebuilt from the file and tried again, at most kMaxLostRetries times; the
    // rebuild itself can fail and leave no buffer.
    for (int retry = 0; result == platform::soundresult::kBufferLost && retry < kMaxLostRetries; ++retry) {
        RebuildBuffer();
        if (!buffer_)
            return;
        result = buffer_->Play(looping);
    }
    if (platform::soundresult::Failed(result))
        return;
    stopped_ = false;
    paused_ = false;
    hasPlayed_ = true;
}

void SoundInstance::Stop()
{
    if (buffer_ && ActiveSoundDevice)
        (void)buffer_->Stop();
    paused_ = false;
    // A stopped instance ignores Resume and Update until a successful Play clears this flag.
    stopped_ = true;
}

void SoundInstance::Pause()
{
    // Tells Update that the idle buffer is on hold and has not run to its end.
    paused_ = true;
    if (buffer_ && ActiveSoundDevice)
        (void)buffer_->Stop();
}

void SoundInstance::Resume()
{
    if (stopped_)
        return;
    paused_ = false;
    Play();
}

void SoundInstance::Rewind()
{
    if (buffer_ && ActiveSoundDevice)
        (void)buffer_->SetCurrentPosition(0);
}

void SoundInstance::FadeTo(float target, std::uint32_t time)
{
    ramping_ = true;
    // The ramp starts from the present volume, so a fade begun during another carries on without a
    // jump.
    rampStart_ = volume_;
    rampChange_ = target - volume_;
    rampTime_ = time;
    rampElapsed_ = 0;
}

void SoundInstance::FadeOut(std::uint32_t time, bool stopAtEnd)
{
    stopAtRampEnd_ = stopAtEnd;
    FadeTo(0.0f, time);
}

void SoundInstance::Update()
{
    if (stopped_)
        return;
    if (!buffer_ || !ActiveSoundDevice) {
        Stop();
        return;
    }
    std::uint32_t status = 0;
    if (platform::soundresult::Failed(buffer_->GetStatus(status)))
        return;
    if (status & platform::SoundBuffer::kStatusBufferLost) {
        RebuildBuffer();
        Play();
        if (!buffer_)
            return;
    } else if (status == 0 && !paused_) {
        // The buffer is idle without having been paused, so the sound has played out.
        Stop();
        return;
    }
    playedTime_ += stepTime_;
    // A limit of 0 means that there is none.
    if (timeLimit_ != 0 && playedTime_ > timeLimit_) {
        Stop();
        return;
    }
    if (!ramping_)
        return;
    rampElapsed_ += stepTime_;
    // A fade time of 0 ends here on the first step, which also keeps the division below from a
    // zero divisor. The exact target is set, so a long last step does not overshoot.
    if (rampElapsed_ >= rampTime_) {
        ramping_ = false;
        SetVolume(rampStart_ + rampChange_);
        if (stopAtRampEnd_)
            Stop();
    } else {
        // Fading from 80 to 20 over 1000, with 250 elapsed, gives 80 - 60 * 250 / 1000 = 65.
        SetVolume(rampStart_ + rampChange_ * static_cast<float>(rampElapsed_) / static_cast<float>(rampTime_));
    }
}

} // namespace engine
