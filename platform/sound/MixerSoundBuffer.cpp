/*
 * Implements a sound buffer as a voice that is registered with the shared mixer for the buffer's
 * whole life. Calls that touch the playing state first pump the mixer, so that a clock-driven
 * output has mixed up to the present, and only then take the lock, because the pump must run
 * without it. Lock() and Unlock() exchange sample bytes through a staging copy, so the mixer does
 * not meet half-written data. Volume and pan are kept as attenuations, which UpdateGains() turns
 * into the voice's linear gains.
 */
#include "platform/sound/MixerSoundBuffer.h"

#include "platform/sound/SoundResult.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// How far the write cursor runs ahead of the play cursor while a buffer plays.
constexpr std::uint32_t kWriteAheadMs = 15;
constexpr std::uint32_t kMinFrequency = 100;
constexpr std::uint32_t kMaxFrequency = 100000;

// The amplitude factor of an attenuation in hundredths of a decibel; the lowest value is silence.
float Amplitude(std::int32_t attenuation)
{
    if (attenuation <= SoundBuffer::kVolumeMin)
        return 0.0f;
    // 2000 hundredths are 20 dB, a factor of ten in amplitude: -2000 gives 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, attenuation / 2000.0));
}

} // namespace

MixerSoundBuffer::MixerSoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<SampleData> data, std::uint32_t flags)
    : mixer_(std::move(mixer))
    , flags_(flags)
    , bytes_(static_cast<std::uint32_t>(data->bytes.size()))
    , format_(data->format)
{
    voice_.data = std::move(data);
    // The mixer keeps this raw pointer, so the voice must stay at its address until the destructor
    // removes it.
    mixer_->Add(&voice_);
}

MixerSoundBuffer::~MixerSoundBuffer()
{
    mixer_->Remove(&voice_);
}

std::uint32_t MixerSoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, SoundLock& region)
{
    region = {};
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    if (voice_.lost)
        return soundresult::kBufferLost;
    if (locked_)
        return soundresult::kInvalidCall;
    if (offset >= bytes_ || bytes == 0 || bytes > bytes_)
        return soundresult::kInvalidParam;
    lockOffset_ = offset;
    // A region that runs past the end wraps to the start: with 1000 bytes, offset 900 and length
    // 300 give parts of 100 and 200.
    lockBytes1_ = std::min(bytes, bytes_ - offset);
    lockBytes2_ = bytes - lockBytes1_;
    const std::uint8_t* data = voice_.data->bytes.data();
    // Staging starts with the current samples, so bytes the caller leaves untouched are written
    // back unchanged.
    staging_.assign(data + offset, data + offset + lockBytes1_);
    staging_.insert(staging_.end(), data, data + lockBytes2_);
    locked_ = true;
    region.part1 = staging_.data();
    region.bytes1 = lockBytes1_;
    if (lockBytes2_ != 0) {
        region.part2 = staging_.data() + lockBytes1_;
        region.bytes2 = lockBytes2_;
    }
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::Unlock(const SoundLock& region)
{
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    // The caller may report fewer bytes than it locked, and only those are copied. A region that
    // does not match leaves the lock in place.
    if (!locked_ || region.part1 != staging_.data() || region.bytes1 > lockBytes1_ || region.bytes2 > lockBytes2_)
        return soundresult::kInvalidParam;
    locked_ = false;
    if (voice_.lost)
        return soundresult::kBufferLost;
    std::uint8_t* data = voice_.data->bytes.data();
    std::memcpy(data + lockOffset_, staging_.data(), region.bytes1);
    std::memcpy(data, staging_.data() + lockBytes1_, region.bytes2);
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::Play(bool looping)
{
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    if (voice_.lost)
        return soundresult::kBufferLost;
    // Playing starts from the current position, which Stop() leaves alone. On a buffer that
    // already plays, only the looping flag can change.
    voice_.playing = true;
    voice_.looping = looping;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::Stop()
{
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    voice_.playing = false;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::GetCurrentPosition(std::uint32_t& play, std::uint32_t& write)
{
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    const std::uint32_t frames = voice_.Frames();
    play = voice_.frame * format_.blockAlign;
    std::uint32_t ahead = 0;
    // At 22050 Hz the lead is 330 frames. The limits keep it from wrapping back onto the play
    // cursor in a short buffer; a single frame is excluded because the upper limit would fall
    // below the lower one.
    if (voice_.playing && frames > 1)
        ahead = std::clamp<std::uint32_t>(voice_.Rate() * kWriteAheadMs / 1000, 1, frames - 1);
    write = (voice_.frame + ahead) % frames * format_.blockAlign;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::SetCurrentPosition(std::uint32_t offset)
{
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    if (offset >= bytes_)
        return soundresult::kInvalidParam;
    // An offset inside a frame rounds down: with 4-byte frames, offset 10 selects frame 2.
    voice_.frame = offset / format_.blockAlign;
    voice_.fraction = 0;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::GetStatus(std::uint32_t& status)
{
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    status = 0;
    if (voice_.playing)
        status |= voice_.looping ? kStatusPlaying | kStatusLooping : kStatusPlaying;
    if (voice_.lost)
        status |= kStatusBufferLost;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::SetVolume(std::int32_t attenuation)
{
    if ((flags_ & BufferDesc::kCtrlVolume) == 0)
        return soundresult::kControlUnavailable;
    if (attenuation < kVolumeMin || attenuation > kVolumeMax)
        return soundresult::kInvalidParam;
    // The volume it already has changes nothing that the output would have to catch up with; a
    // fade that sets each level many times then costs a clock-driven output no clock readings.
    if (attenuation == volume_)
        return soundresult::kOk;
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    volume_ = attenuation;
    UpdateGains();
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::GetVolume(std::int32_t& attenuation)
{
    if ((flags_ & BufferDesc::kCtrlVolume) == 0)
        return soundresult::kControlUnavailable;
    attenuation = volume_;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::SetPan(std::int32_t pan)
{
    if ((flags_ & BufferDesc::kCtrlPan) == 0)
        return soundresult::kControlUnavailable;
    if (pan < kPanLeft || pan > kPanRight)
        return soundresult::kInvalidParam;
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    pan_ = pan;
    UpdateGains();
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::GetPan(std::int32_t& pan)
{
    if ((flags_ & BufferDesc::kCtrlPan) == 0)
        return soundresult::kControlUnavailable;
    pan = pan_;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::SetFrequency(std::uint32_t frequency)
{
    if ((flags_ & BufferDesc::kCtrlFrequency) == 0)
        return soundresult::kControlUnavailable;
    if (frequency != kFrequencyOriginal && (frequency < kMinFrequency || frequency > kMaxFrequency))
        return soundresult::kInvalidParam;
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    voice_.frequency = frequency;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::GetFrequency(std::uint32_t& frequency)
{
    if ((flags_ & BufferDesc::kCtrlFrequency) == 0)
        return soundresult::kControlUnavailable;
    mixer_->Pump();
    const auto guard = mixer_->Guard();
    frequency = voice_.Rate();
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::Restore()
{
    // Active() takes the lock itself, so it is asked before Guard(). Restoring clears only the
    // lost mark: the samples and position remain, but the voice stays stopped until Play().
    if (!mixer_->Active())
        return soundresult::kBufferLost;
    const auto guard = mixer_->Guard();
    voice_.lost = false;
    return soundresult::kOk;
}

std::uint32_t MixerSoundBuffer::Duplicate(std::unique_ptr<SoundBuffer>& copy)
{
    copy.reset();
    if (!mixer_->Active())
        return soundresult::kUninitialized;
    std::shared_ptr<SampleData> data;
    std::uint32_t frequency = 0;
    {
        const auto guard = mixer_->Guard();
        if (voice_.lost)
            return soundresult::kBufferLost;
        // Only the pointer is copied, so samples written through one buffer are heard in the other
        // too.
        data = voice_.data;
        frequency = voice_.frequency;
    }
    // The constructor registers the voice and so takes the lock, which is why the block above has
    // to release it first. The new voice starts stopped at frame 0.
    auto duplicate = std::make_unique<MixerSoundBuffer>(mixer_, std::move(data), flags_);
    {
        const auto guard = mixer_->Guard();
        duplicate->volume_ = volume_;
        duplicate->pan_ = pan_;
        duplicate->voice_.frequency = frequency;
        duplicate->UpdateGains();
    }
    copy = std::move(duplicate);
    return soundresult::kOk;
}

void MixerSoundBuffer::UpdateGains()
{
    const float volume = Amplitude(volume_);
    voice_.gain = volume;
    // Pan only weakens the opposite side: volume -600 with pan 600 gives about 0.25 left and 0.5
    // right. The mono gain ignores pan.
    voice_.gainLeft = pan_ > 0 ? volume * Amplitude(-pan_) : volume;
    voice_.gainRight = pan_ < 0 ? volume * Amplitude(pan_) : volume;
}

} // namespace platform
