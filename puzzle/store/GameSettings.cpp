/*
 * Builds the start-up settings from the profile, falling back value by value, so one missing entry
 * leaves the others as stored.
 */
#include "puzzle/store/GameSettings.h"

#include <algorithm>

namespace puzzle {

GameSettings GameSettings::Read(const ProfileStore& profile)
{
    // An untouched object supplies the fallbacks, which keeps the member initialisers as the
    // single place for defaults.
    const GameSettings defaults;
    GameSettings settings;
    settings.music = profile.GetProfileInt(kSettingsSection, kMusicValue, defaults.music);
    settings.perspective = profile.GetProfileInt(kSettingsSection, kPerspectiveValue, defaults.perspective);
    settings.mouse = profile.GetProfileInt(kSettingsSection, kMouseValue, defaults.mouse);
    settings.flat = profile.GetProfileInt(kSettingsSection, kFlatValue, defaults.flat);
    settings.gem
        = std::clamp(profile.GetProfileInt(kSettingsSection, kGemValue, defaults.gem), kMinGemLevel, kMaxGemLevel);
    settings.firstTime = profile.GetProfileInt(kSettingsSection, kFirstTimeValue, defaults.firstTime);
    return settings;
}

} // namespace puzzle
