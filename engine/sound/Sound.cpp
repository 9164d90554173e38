/*
 * Keeps one sound's settings and the sample buffer made from its wave file. Activate lists the
 * sound and calls CreateBuffer, which opens the file, sets the format and sizes, has MakeBuffer
 * create the buffer and FillBuffer copy the samples in. Volume and pan are applied after that,
 * since their setters can only reach a buffer that exists. ReleaseData and RestoreData drop and
 * remake the buffer, linked by released_ and savedPosition_. CreateInstance passes the settings on
 * to a new object for playing.
 */
#include "engine/sound/Sound.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "engine/sound/SoundStream.h"
#include "platform/sound/SoundResult.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Indices into SoundKeywords, so the two must keep the same order.
enum SoundKeyword { kKeyVolume, kKeyPan, kKeyEffect, kKeyMusic, kKeyGlobal, kKeyStream, kKeyLoop };

} // namespace

const char* const Sound::SoundKeywords[] = { "VOLUME", "PAN", "EFFECT", "MUSIC", "GLOBAL", "STREAM", "LOOP", nullptr };

Sound::Sound()
{
    // Sound's own version runs even while a derived object is being built, as the qualified name
    // spells out.
    Sound::Reset();
}

Sound::Sound(
    const char* name, const char* description, const char* fileName, std::uint8_t flags, float volume, float pan)
    : Device(name, description, fileName)
{
    Sound::Reset();
    Sound::SetVolume(volume);
    SetPan(pan);
    flags_ = flags;
}

Sound::~Sound()
{
    // Keeps the list from holding a pointer to a deleted sound.
    SoundManager().SoundList.Remove(this);
}

bool Sound::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Device::IsKindOf(id);
}

ClassId Sound::GetClassId() const
{
    return kClassId;
}

void Sound::ParseText(File& file)
{
    const KeywordTable table(SoundKeywords);
    int index = 0;
    while (table.Read(file, index)) {
        std::string value;
        switch (index) {
        case kKeyVolume:
            // Going through SetVolume means that a value outside 0 to 100 leaves the volume as it
            // was.
            if (file.ReadToken(value, true))
                SetVolume(static_cast<float>(std::atof(value.c_str())));
            break;
        case kKeyPan:
            if (file.ReadToken(value, true))
                pan_ = static_cast<float>(std::atof(value.c_str()));
            break;
        case kKeyEffect:
            // EFFECT and MUSIC exclude each other and the later keyword wins: flags 0x11 followed
            // by MUSIC give 0x13, then 0x12 once the effect bit is cleared.
            flags_ = static_cast<std::uint8_t>((flags_ | kEffect) & ~kMusic);
            break;
        case kKeyMusic:
            flags_ = static_cast<std::uint8_t>((flags_ | kMusic) & ~kEffect);
            break;
        case kKeyGlobal:
            flags_ |= kGlobal;
            break;
        case kKeyStream:
            flags_ |= kStream;
            break;
        case kKeyLoop:
            flags_ |= kLoop;
            break;
        default:
            break;
        }
    }
}

void Sound::Load(BinaryFile& file)
{
    Device::Load(file);
    // The fields are set directly, so attenuation_ and the buffer follow only when the setters
    // next run, as they do in Activate.
    volume_ = file.GetF32();
    pan_ = file.GetF32();
    flags_ = file.GetU8();
}

void Sound::Save(BinaryFile& file)
{
    Resource::Save(file);
    file.PutF32(volume_);
    file.PutF32(pan_);
    file.PutU8(flags_);
}

void Sound::Activate()
{
    if (buffer_)
        return;
    if (!ActiveSoundDevice) {
        // Without a device there is no buffer to make, but the manager still owns the sound: it
        // finds it by its key and deletes it with the others.
        if (!SoundManager().SoundList.Contains(this))
            SoundManager().SoundList.Append(this);
        return;
    }
    SoundManager().SoundList.Append(this);
    CreateBuffer();
    SetVolume(volume_);
    SetPan(pan_);
}

void Sound::Deactivate()
{
    SoundManager().SoundList.Remove(this);
    if (!(flags_ & kGlobal))
        ReleaseBuffer();
}

void Sound::ReleaseData()
{
    if (!buffer_)
        return;
    // The position has to be read before the buffer goes, as GetPlayPosition answers 0 without
    // one.
    savedPosition_ = GetPlayPosition();
    released_ = true;
    ReleaseBuffer();
}

void Sound::RestoreData()
{
    if (buffer_) {
        (void)buffer_->Restore();
        return;
    }
    // The flag tells a buffer given up by ReleaseData from one that was never made; the latter is
    // not created here.
    if (!released_)
        return;
    CreateBuffer();
    // A stream's kept position is one in its data, where its first fill starts reading.
    if (buffer_ && !(flags_ & kStream))
        (void)buffer_->SetCurrentPosition(savedPosition_);
    SetVolume(volume_);
    SetPan(pan_);
    // Cleared whether or not a buffer could be made, so one release leads to one attempt at
    // rebuilding.
    released_ = false;
}

void Sound::Reset()
{
    volume_ = 0.0f;
    pan_ = 0.0f;
    flags_ = kEffect;
    format_ = platform::PcmFormat {};
    buffer_.reset();
    bufferBytes_ = 0;
    dataBytes_ = 0;
    savedPosition_ = 0;
    released_ = false;
}

void Sound::CreateBuffer()
{
    if (!ActiveSoundDevice)
        return;
    ErrorCode error = kNoError;
    std::unique_ptr<WavFile> file = WavFile::Open(AudioFolder, std::string(GetFileName()), error);
    if (!file) {
        SetError(error);
        return;
    }
    // The format and sizes must be in the members before MakeBuffer runs, because it takes them
    // from there and not as arguments.
    format_ = file->Format();
    dataBytes_ = file->DataBytes();
    bufferBytes_ = dataBytes_;
    // A stream shorter than the limit gets a buffer of its own size. For a longer one the limit is
    // rounded down to whole frames: with a blockAlign of 6 the remainder is 4, so 1048576 becomes
    // 1048572.
    if (flags_ & kStream) {
        // A whole number of frames, so that the ring wraps on a frame boundary.
        bufferBytes_ = std::min(bufferBytes_, kMaxStreamBytes - kMaxStreamBytes % format_.blockAlign);
    }
    if (!MakeBuffer()) {
        // A refused buffer also brings up the error box, while a file that cannot be opened only
        // sets the error.
        ShowError(ErrorBox::kStop, ErrorBox::kOk);
        return;
    }
    FillBuffer(std::move(file));
}

bool Sound::MakeBuffer()
{
    platform::BufferDesc desc;
    // Flags and size come from virtual calls, so a derived class can change them and still use
    // this method.
    desc.flags = GetBufferFlags();
    desc.bytes = GetBufferSize();
    desc.format = format_;
    const std::uint32_t result = ActiveSoundDevice->CreateBuffer(desc, buffer_);
    if (platform::soundresult::Failed(result)) {
        buffer_.reset();
        SetError(result);
        return false;
    }
    return true;
}

void Sound::FillBuffer(std::unique_ptr<WavFile> file)
{
    platform::SoundLock lock;
    // The lock starts at 0 and covers the whole buffer, so it does not wrap and only its first
    // part is filled.
    std::uint32_t result = buffer_->Lock(0, bufferBytes_, lock);
    if (platform::soundresult::Failed(result)) {
        SetError(result);
        return;
    }
    // When the read fails the buffer is unlocked and then given up, so that a partly filled one is
    // never played.
    if (!file->Read(lock.part1, lock.bytes1)) {
        (void)buffer_->Unlock(lock);
        buffer_.reset();
        SetError(kErrorFileInvalid);
        return;
    }
    result = buffer_->Unlock(lock);
    if (platform::soundresult::Failed(result))
        SetError(result);
}

std::uint32_t Sound::GetBufferFlags() const
{
    return kBufferFlags;
}

std::uint32_t Sound::GetBufferSize() const
{
    return bufferBytes_;
}

void Sound::SetVolume(float volume)
{
    // NaN fails both comparisons and is refused as well.
    if (volume >= 0.0f && volume <= 100.0f)
        volume_ = volume;
    const SoundMgr& manager = SoundManager();
    // Worked out even when the new volume was refused or there is no buffer. Calling with the kept
    // volume is therefore enough to pick up a changed master volume, and GetAttenuation has a
    // value without a device.
    attenuation_ = manager.VolumeToAttenuation(manager.GetMasterVolume(flags_) * volume_);
    if (buffer_ && ActiveSoundDevice)
        (void)buffer_->SetVolume(attenuation_);
}

void Sound::SetPan(float pan)
{
    pan_ = pan;
    // Scales the pan by 100 for the buffer: -50 becomes -5000.
    if (buffer_ && ActiveSoundDevice)
        (void)buffer_->SetPan(static_cast<std::int32_t>(pan * 0.01f * 10000.0f));
}

void Sound::SetSoundFile(const char* fileName)
{
    // The buffer must be released here and not left to Deactivate, which keeps that of a GLOBAL
    // sound. Activate returns at once while a buffer is held, so the old samples would stay under
    // the new file name.
    if (buffer_) {
        (void)buffer_->Stop();
        ReleaseBuffer();
    }
    Deactivate();
    Resource::SetFileName(fileName);
    Activate();
}

std::uint32_t Sound::GetPlayPosition()
{
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    if (!buffer_ || !ActiveSoundDevice || platform::soundresult::Failed(buffer_->GetCurrentPosition(play, write)))
        return 0;
    return play;
}

SoundInstance* Sound::CreateInstance(std::uint8_t extraFlags, bool autoDelete, bool play)
{
    const std::uint8_t flags = flags_ | extraFlags;
    const std::string name(GetName());
    const char* description = GetDescription() ? GetDescription()->c_str() : nullptr;
    const std::string fileName(GetFileName());
    // The combined flags decide, so an extra kStream makes a streamed copy of a plain sound. A
    // plain instance receives this sound's buffer to duplicate, which may be null; a stream is
    // given none.
    SoundInstance* instance = (flags & kStream)
        ? new SoundStream(name.c_str(), description, fileName.c_str(), flags, volume_, pan_, autoDelete)
        : new SoundInstance(
            name.c_str(), description, fileName.c_str(), flags, volume_, pan_, autoDelete, buffer_.get());
    // Activation has to come before playing: a plain instance without a duplicated buffer loads
    // its own there, and Play does nothing without one.
    instance->Activate();
    if (play)
        instance->Play();
    else
        instance->Pause();
    return instance;
}

} // namespace engine
