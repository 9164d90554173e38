/*
 * Takes a sound from registration to its end: sounds wait in SoundList, PlaySound or PlayFile
 * makes an instance, and Update ticks PlayingList and deletes finished auto-delete instances.
 * ActiveSoundDevice is the shared switch, set only once the device has been opened or restored and
 * cleared when it is given up. Master volumes are kept as fractions of 1, and a change reaches the
 * playing instances through ApplyGroup. ReleaseData and RestoreData work as a pair, joined by
 * released_.
 */
#include "engine/sound/SoundMgr.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalState.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "platform/sound/SoundResult.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

platform::SoundDevice* ActiveSoundDevice = nullptr;

namespace {
[[maybe_unused]] const bool kSoundMgrRegistered = globals::RegisterValue("ActiveSoundDevice", ActiveSoundDevice);
} // namespace

namespace {

template <typename T> T* As(Object* item)
{
    return static_cast<T*>(item);
}

} // namespace

SoundMgr& SoundManager()
{
    static SoundMgr manager;
    return manager;
}

namespace {
// Its sounds go with it, and the sound device is let go.
[[maybe_unused]] const bool kManagerRegistered
    = globals::RegisterAccessedObject("SoundManager()::manager", SoundManager);
} // namespace

SoundMgr::SoundMgr()
    : Device(kName)
{
    for (std::size_t i = 0; i < kVolumeSteps; ++i) {
        // The table follows -10000 times 2^(-i/10): step 0 gives -10000, step 10 gives -5000 and
        // step 100 gives -10. The fraction is dropped before the subtraction, so step 50 takes
        // -9687.5 as -9687 and ends at -313.
        const double attenuation = -10000.0 * (1.0 - std::pow(2.0, -static_cast<double>(i) / 10.0));
        VolumeTable[i] = static_cast<std::int32_t>(-10000.0 - std::trunc(attenuation));
    }
}

SoundMgr::~SoundMgr()
{
    SoundList.DeleteAll();
    PlayingList.DeleteAll();
    ActiveSoundDevice = nullptr;
}

bool SoundMgr::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Device::IsKindOf(id);
}

ClassId SoundMgr::GetClassId() const
{
    return kClassId;
}

void SoundMgr::Activate()
{
    platform::SoundDevice* device = Engine::Platform().sound.get();
    if (!device) {
        SetError(platform::soundresult::kNoDriver);
        return;
    }
    const std::uint32_t result = device->Open(platform::PcmFormat::Make(22050, 1, 16));
    if (platform::soundresult::Failed(result)) {
        SetError(result);
        return;
    }
    // Set last, so a missing driver or a failed open leaves the pointer as it was.
    ActiveSoundDevice = device;
}

void SoundMgr::Deactivate()
{
    // The sounds go while the device is still set, so their buffers are released before the device
    // is.
    DeleteAllSounds();
    if (ActiveSoundDevice)
        ActiveSoundDevice->Release();
    ActiveSoundDevice = nullptr;
}

template <typename Match> void SoundMgr::DeleteMatching(Match match)
{
    for (kaListSL* list : { &SoundList, &PlayingList }) {
        // Deleting an instance takes it out of the list being walked, so the matches are collected
        // first and deleted after the walk.
        std::vector<Object*> doomed;
        list->ForEach([&](Object* item) {
            if (match(*As<Sound>(item)))
                doomed.push_back(item);
        });
        for (Object* item : doomed) {
            // A left-over that is deleted here must be forgotten, or EndLeftOver would use a dead
            // pointer.
            if (item == leftOver_)
                leftOver_ = nullptr;
            delete item;
        }
    }
}

void SoundMgr::FreeNonGlobalSounds()
{
    // Both lists are searched, so an instance without GLOBAL goes even while it plays.
    DeleteMatching([](const Sound& sound) { return !(sound.GetFlags() & Sound::kGlobal); });
}

void SoundMgr::FreeSoundsWithFlags(std::uint8_t mask)
{
    DeleteMatching([mask](const Sound& sound) { return (sound.GetFlags() & mask) != 0; });
}

void SoundMgr::DeleteAllSounds()
{
    DeleteAllSoundsBut(nullptr);
}

void SoundMgr::DeleteAllSoundsBut(SoundInstance* kept)
{
    PlayingList.ForEach([kept](Object* item) {
        if (item != kept)
            As<SoundInstance>(item)->Stop();
    });
    DeleteMatching([kept](const Sound& sound) { return &sound != kept; });
    // Set after the deletion, which clears leftOver_ when the previous left-over is among the
    // deleted. With `kept` null there is no left-over.
    leftOver_ = kept;
}

void SoundMgr::EndLeftOver(std::uint32_t fadeMs)
{
    if (!leftOver_)
        return;
    if (fadeMs > 0) {
        leftOver_->FadeOut(fadeMs, true);
        // From here Update owns the instance and deletes it once the fade has stopped it.
        leftOver_->SetAutoDelete(true);
    } else {
        delete leftOver_;
    }
    leftOver_ = nullptr;
}

void SoundMgr::StopAll()
{
    PlayingList.ForEach([](Object* item) { As<SoundInstance>(item)->Stop(); });
}

void SoundMgr::ResumeAll()
{
    PlayingList.ForEach([](Object* item) { As<SoundInstance>(item)->Resume(); });
}

bool SoundMgr::KeepsInstance(bool autoDelete)
{
    // Without a sound device an instance never reaches the playing list, so an instance left to
    // delete itself after playing would be kept by no one: none is made.
    return ActiveSoundDevice || !autoDelete;
}

SoundInstance* SoundMgr::PlaySound(const char* name, std::uint8_t extraFlags, bool autoDelete, bool play)
{
    Object* found = name ? SoundList.Find(name) : nullptr;
    if (!found || !KeepsInstance(autoDelete))
        return nullptr;
    SoundInstance* instance = As<Sound>(found)->CreateInstance(extraFlags, autoDelete, play);
    if (!play)
        instance->Stop();
    return instance;
}

SoundInstance* SoundMgr::PlayFile(
    const char* description, const char* fileName, std::uint8_t flags, bool autoDelete, bool play)
{
    if (!KeepsInstance(autoDelete))
        return nullptr;
    const std::string file = fileName ? fileName : "";
    // At most 27 characters of the file name are kept, so the name has at most 32 with the suffix.
    // Files that agree in those 27 get the same name.
    const std::string name = file.substr(0, kMaxTempBase) + kTempSuffix;
    Sound temporary(name.c_str(), description, file.c_str(), flags, 100.0f, 0.0f);
    SoundInstance* instance = temporary.CreateInstance(flags, autoDelete, play);
    if (!play)
        instance->Stop();
    return instance;
}

bool SoundMgr::HasSound(const char* name) const
{
    return name && SoundList.Find(name) != nullptr;
}

void SoundMgr::SetSoundFile(const char* name, const char* fileName)
{
    if (!fileName || !*fileName || !name)
        return;
    if (Object* found = SoundList.Find(name))
        As<Sound>(found)->SetSoundFile(fileName);
}

void SoundMgr::ApplyGroup(std::uint8_t group)
{
    PlayingList.ForEach([group](Object* item) {
        Sound* sound = As<Sound>(item);
        // A negative volume sets no new level but has the sound apply its own again, now scaled by
        // the changed master volume.
        if (sound->GetFlags() & group)
            sound->SetVolume(-1.0f);
    });
}

void SoundMgr::SetEffectsVolume(float percent)
{
    effectsVolume_ = percent * 0.01f;
    ApplyGroup(Sound::kEffect);
}

void SoundMgr::SetMusicVolume(float percent)
{
    musicVolume_ = percent * 0.01f;
    ApplyGroup(Sound::kMusic);
}

void SoundMgr::SetVoiceVolume(float percent)
{
    voiceVolume_ = percent * 0.01f;
    ApplyGroup(Sound::kVoice);
}

void SoundMgr::StepVolume(float& volume, float step, std::uint8_t group)
{
    volume = std::clamp(volume + step, 0.0f, 1.0f);
    ApplyGroup(group);
}

void SoundMgr::RaiseEffectsVolume()
{
    StepVolume(effectsVolume_, 0.1f, Sound::kEffect);
}
void SoundMgr::LowerEffectsVolume()
{
    StepVolume(effectsVolume_, -0.1f, Sound::kEffect);
}
void SoundMgr::RaiseMusicVolume()
{
    StepVolume(musicVolume_, 0.1f, Sound::kMusic);
}
void SoundMgr::LowerMusicVolume()
{
    StepVolume(musicVolume_, -0.1f, Sound::kMusic);
}
void SoundMgr::RaiseVoiceVolume()
{
    StepVolume(voiceVolume_, 0.1f, Sound::kVoice);
}
void SoundMgr::LowerVoiceVolume()
{
    StepVolume(voiceVolume_, -0.1f, Sound::kVoice);
}

float SoundMgr::GetMasterVolume(std::uint8_t flags) const
{
    // The order of the tests decides for a sound in several groups: with the effect and music
    // flags it takes the effects volume alone, although a change of either group refreshes it.
    if (flags & Sound::kEffect)
        return effectsEnabled_ ? effectsVolume_ : 0.0f;
    if (flags & Sound::kMusic)
        return musicEnabled_ ? musicVolume_ : 0.0f;
    if (flags & Sound::kVoice)
        return voiceEnabled_ ? voiceVolume_ : 0.0f;
    return 1.0f;
}

std::int32_t SoundMgr::VolumeToAttenuation(float volume) const
{
    // Volumes outside 0 to 100 cannot index the table; the callers keep within it.
    const float clamped = std::clamp(volume, 0.0f, 100.0f);
    return VolumeTable[static_cast<std::size_t>(clamped)];
}

void SoundMgr::Update()
{
    const std::uint32_t now = ModeTime;
    const std::uint32_t elapsed = now - lastUpdate_;
    if (lastUpdate_ == 0)
        lastUpdate_ = now;
    // Too short a time leaves lastUpdate_ alone, so it adds up: with calls 3 ms apart and an
    // interval of 5, the first is skipped and the second runs with a step of 6.
    if (elapsed < updateInterval_)
        return;
    std::vector<Object*> doomed;
    PlayingList.ForEach([&](Object* item) {
        SoundInstance* instance = As<SoundInstance>(item);
        // An instance made stopped for its caller to play later is kept until it has played.
        if (instance->IsStopped() && instance->IsAutoDelete() && instance->HasPlayed()) {
            doomed.push_back(item);
            return;
        }
        instance->SetStepTime(elapsed);
        instance->Update();
    });
    lastUpdate_ = now;
    for (Object* item : doomed)
        delete item;
}

void SoundMgr::ReleaseData()
{
    if (!released_ && ActiveSoundDevice) {
        SoundList.ReleaseDataAll();
        PlayingList.ForEach([](Object* item) {
            SoundInstance* instance = As<SoundInstance>(item);
            // Paused, not stopped, so that ResumeAll can start it again after the restore. The
            // pause comes while the buffer still exists.
            instance->Pause();
            instance->ReleaseData();
        });
        ActiveSoundDevice->Release();
        ActiveSoundDevice = nullptr;
    }
    released_ = true;
}

void SoundMgr::RestoreData()
{
    if (!released_)
        return;
    if (!ActiveSoundDevice) {
        platform::SoundDevice* device = Engine::Platform().sound.get();
        // A device that cannot be restored is opened afresh. Activate sets ActiveSoundDevice
        // itself, and if it fails too the pointer stays null.
        if (!device || platform::soundresult::Failed(device->Restore()))
            Activate();
        else
            ActiveSoundDevice = device;
        SoundList.ForEach([](Object* item) {
            Sound* sound = As<Sound>(item);
            if (!(sound->GetFlags() & Sound::kStream))
                sound->RestoreData();
        });
        // The instances need their buffers back before ResumeAll plays them.
        PlayingList.RestoreDataAll();
        ResumeAll();
    }
    released_ = false;
}

void SoundMgr::Load(BinaryFile& file)
{
    Resource::Load(file);
    const std::uint32_t count = file.GetU32();
    // An excessive count is refused before any sound is allocated.
    if (count > kaListBaseSL::kMaxLoadCount) {
        file.SetError(kErrorListTooLong);
        return;
    }
    for (std::uint32_t i = 0; i < count && !file.HasError(); ++i) {
        Sound* sound = new Sound();
        sound->Load(file);
        // The half-read sound is in no list yet, so it is deleted here; those read before it stay.
        if (file.HasError()) {
            delete sound;
            return;
        }
        // A GLOBAL sound gets its buffer now; the others wait for their instances to read the file.
        if ((sound->GetFlags() & Sound::kGlobal) && ActiveSoundDevice)
            sound->Activate();
        else
            SoundList.Append(sound);
    }
}

void SoundMgr::Save(BinaryFile& file)
{
    Resource::Save(file);
    // Load relies on this order, the count first and then as many records. Instances in
    // PlayingList are not saved.
    file.PutU32(static_cast<std::uint32_t>(SoundList.Count()));
    SoundList.ForEach([&file](Object* item) { As<Sound>(item)->Save(file); });
}

} // namespace engine
