/*
 * Turns held function keys into master volume steps. HandleVolumeKeys walks a fixed key table and
 * passes each held key's volume and signed step to the hook, which starts out as StepMasterVolume.
 */
#include "engine/app/VolumeKeys.h"

#include "engine/core/GlobalState.h"
#include "engine/sound/SoundMgr.h"
#include "platform/input/ScanCode.h"

namespace engine {

void StepMasterVolume(MasterVolume volume, float step)
{
    SoundMgr& manager = SoundManager();
    // Only the sign counts: 0.1 and 0.5 both raise by one manager step, and zero lowers.
    const bool up = step > 0.0f;
    switch (volume) {
    case MasterVolume::Effects:
        up ? manager.RaiseEffectsVolume() : manager.LowerEffectsVolume();
        break;
    case MasterVolume::Music:
        up ? manager.RaiseMusicVolume() : manager.LowerMusicVolume();
        break;
    case MasterVolume::Voice:
        up ? manager.RaiseVoiceVolume() : manager.LowerVoiceVolume();
        break;
    }
}

std::function<void(MasterVolume volume, float step)> VolumeKeyHook = StepMasterVolume;

namespace {
[[maybe_unused]] const bool kVolumeKeysRegistered = globals::RegisterValue("VolumeKeyHook", VolumeKeyHook);
} // namespace

void HandleVolumeKeys(const std::function<bool(std::uint32_t scanCode)>& isDown)
{
    struct Key {
        // Holds a scan code from platform::dik, the kind of value isDown takes.
        std::uint32_t virtualKey;
        MasterVolume volume;
        float step;
    };
    static constexpr Key kKeys[] = {
        { platform::dik::kF2, MasterVolume::Effects, -kVolumeKeyStep },
        { platform::dik::kF3, MasterVolume::Effects, kVolumeKeyStep },
        { platform::dik::kF4, MasterVolume::Music, -kVolumeKeyStep },
        { platform::dik::kF5, MasterVolume::Music, kVolumeKeyStep },
        { platform::dik::kF6, MasterVolume::Voice, -kVolumeKeyStep },
        { platform::dik::kF7, MasterVolume::Voice, kVolumeKeyStep },
    };
    for (const Key& key : kKeys) {
        // An empty hook is skipped, since calling an empty std::function throws. With F2 and F3
        // both held, the effects volume gets a step down, then a step up.
        if (isDown(key.virtualKey) && VolumeKeyHook)
            VolumeKeyHook(key.volume, key.step);
    }
}

} // namespace engine
