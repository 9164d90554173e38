#pragma once

#include "engine/ui/kaMenu.h"

#include <array>
#include <cstdint>

namespace engine {
class Button;
class CheckBox;
class RadioBox;
class SoundInstance;
class StreamedMusic;
} // namespace engine

namespace frontend {

class VolumeSlider;

// The options screen: three volume sliders, each heard at once through its test sound, high or
// low resolution for the maze runs, and the ways to the gamepad and keyboard set-up. Its settings
// live in the game preferences and are saved whenever the screen is left.
class GameOptionsMenu : public engine::kaMenu {
public:
    enum Volume { kEffects, kVoice, kMusic, kVolumeCount };
    enum Resolution : std::uint32_t { kHigh = 0, kLow = 1 };
    static constexpr std::array<std::uint32_t, kVolumeCount> kMaxVolume = { 100, 100, 85 };

    GameOptionsMenu();

    // Places the sliders, reads the game preferences and shows them, chooses the resolution box,
    // enables the gamepad button only with a joystick, and makes the test sounds.
    void Activate() override;
    // Stops and deletes the music test and the test sounds.
    void Deactivate() override;
    // The screen and a flip; a click on a resolution box sets the display choice; at most one
    // volume hand-over a frame (effects, then voice, then music); then the three buttons.
    void Update() override;
    // The sliders' volumes and the low-resolution choice go into the game preferences, which are
    // saved.
    void StorePrefs();

    VolumeSlider* Slider(Volume which) const { return sliders_[which]; }
    engine::CheckBox* HighRes() const { return highRes_; }
    engine::CheckBox* LowRes() const { return lowRes_; }
    engine::Button* GamepadButton() const { return gamepad_; }
    engine::Button* KeyboardButton() const { return keyboard_; }
    engine::Button* BackButton() const { return back_; }
    // The volume last handed to the sound manager; kept across visits.
    std::uint32_t LastLevel(Volume which) const { return lastLevels_[which]; }

private:
    void ChooseResolution(Resolution resolution);
    void HandOverVolume();
    // Leaves for `target` after storing the preferences.
    void Leave(engine::Button& button, const char* selectSound, const char* target);

    std::array<VolumeSlider*, kVolumeCount> sliders_ {};
    engine::CheckBox* highRes_ = nullptr;
    engine::CheckBox* lowRes_ = nullptr;
    engine::RadioBox* resolution_ = nullptr;
    engine::Button* gamepad_ = nullptr;
    engine::Button* keyboard_ = nullptr;
    engine::Button* back_ = nullptr;
    std::array<std::uint32_t, kVolumeCount> lastLevels_ {};
    engine::SoundInstance* effectsTest_ = nullptr;
    engine::SoundInstance* voiceTest_ = nullptr;
    engine::StreamedMusic* musicTest_ = nullptr;
};

} // namespace frontend
