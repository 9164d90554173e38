#pragma once

#include "engine/core/Device.h"
#include "engine/core/kaListSL.h"
#include "platform/sound/SoundDevice.h"

#include <array>
#include <cstdint>

namespace engine {

class Sound;
class SoundInstance;

// The sound device while sound is available; null when there is none (not opened, or released).
// Every buffer operation of the sounds tests it first.
extern platform::SoundDevice* ActiveSoundDevice;

// The owner of the sound device: the registered sounds, played by key, every playing instance,
// the three master volumes and the table that turns volumes into attenuations. The one object is
// SoundManager(); the main loop ticks it and the application releases and restores it.
class SoundMgr : public Device {
public:
    static constexpr ClassId kClassId = 0x2043;
    static constexpr const char* kName = "SoundManager";
    static constexpr const char* kTempSuffix = "_temp";
    static constexpr std::size_t kMaxTempBase = 27;
    static constexpr std::uint32_t kUpdateInterval = 5;
    static constexpr std::size_t kVolumeSteps = 101;

    SoundMgr();
    // Deletes every sound and instance. The program deactivates the manager before its platform
    // goes away; the device is not touched here.
    ~SoundMgr() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The resource record, a u32 count, then that many sound records without class ids.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Opens the sound device with the primary format (22050 Hz, 16-bit, mono) and joins
    // ResourceList; a failure goes to the error word.
    void Activate() override;
    // Deletes every sound and instance and gives up the device.
    void Deactivate() override;
    // Pauses and releases every sound and instance, then the device.
    void ReleaseData() override;
    // Takes the device back, rebuilds the sounds and instances and resumes the paused ones.
    void RestoreData() override;
    // Ticks the instances at most once per update interval of ModeTime; stopped auto-delete
    // instances are deleted after the walk.
    void Update() override;

    // A new instance of the registered sound, or null for an unknown key. With `play` false the
    // instance is stopped and waits for its caller's Play.
    // Whether an instance may be made: one that deletes itself after playing needs a sound device.
    static bool KeepsInstance(bool autoDelete);
    SoundInstance* PlaySound(const char* name, std::uint8_t extraFlags, bool autoDelete, bool play);
    // A new instance read straight from a file of the audio folder, named file name + "_temp".
    SoundInstance* PlayFile(
        const char* description, const char* fileName, std::uint8_t flags, bool autoDelete, bool play);
    bool HasSound(const char* name) const;
    void SetSoundFile(const char* name, const char* fileName);
    void FreeNonGlobalSounds();
    void FreeSoundsWithFlags(std::uint8_t mask);
    void DeleteAllSounds();
    // Every sound and instance but `kept`, which goes on playing as the left-over of the
    // clear-out until EndLeftOver (or a later clear-out) ends it.
    void DeleteAllSoundsBut(SoundInstance* kept);
    // The left-over of the last clear-out fades out over `fadeMs` and deletes itself once stopped,
    // or without a fade goes at once. Nothing when there is none.
    void EndLeftOver(std::uint32_t fadeMs);
    void StopAll();
    void ResumeAll();

    // Master volumes as percentages, 0 to 100.
    void SetEffectsVolume(float percent);
    void SetMusicVolume(float percent);
    void SetVoiceVolume(float percent);
    // Steps of 0.1 within 0.0 to 1.0 (the main loop's F2 to F7).
    void RaiseEffectsVolume();
    void LowerEffectsVolume();
    void RaiseMusicVolume();
    void LowerMusicVolume();
    void RaiseVoiceVolume();
    void LowerVoiceVolume();
    // The master volume of the first group among the flags (effects, music, voice), 0.0 for a
    // disabled group, 1.0 for none.
    float GetMasterVolume(std::uint8_t flags) const;
    std::int32_t VolumeToAttenuation(float volume) const;
    float GetEffectsVolume() const { return effectsVolume_; }
    float GetMusicVolume() const { return musicVolume_; }
    float GetVoiceVolume() const { return voiceVolume_; }
    bool IsReleased() const { return released_; }

    // Attenuation in hundredths of a decibel for volumes 0 to 100; it halves every 10 steps.
    std::array<std::int32_t, kVolumeSteps> VolumeTable {};
    kaListSL SoundList { true };
    kaListSL PlayingList { true };

private:
    // Re-applies the volume of every instance of the group.
    void ApplyGroup(std::uint8_t group);
    void StepVolume(float& volume, float step, std::uint8_t group);
    // Deletes the sounds and then the instances that `match` selects, after each walk.
    template <typename Match> void DeleteMatching(Match match);

    SoundInstance* leftOver_ = nullptr;
    std::uint32_t lastUpdate_ = 0;
    float effectsVolume_ = 1.0f;
    bool effectsEnabled_ = true;
    float musicVolume_ = 1.0f;
    bool musicEnabled_ = true;
    float voiceVolume_ = 1.0f;
    bool voiceEnabled_ = true;
    std::uint32_t updateInterval_ = kUpdateInterval;
    bool released_ = false;
};

// The one sound manager, built on first use.
SoundMgr& SoundManager();

} // namespace engine
