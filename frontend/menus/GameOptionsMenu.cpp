/*
 * Shows the sound and resolution settings and applies changes while the screen is open. Activate
 * loads the preferences into the sliders and boxes and creates the test sounds; Update then polls
 * the gadgets once a frame. A resolution click goes straight to the display options and a moved
 * slider to the sound manager, but the preferences are written only by StorePrefs, which Leave
 * calls on the way out. The sliders, start positions, maximums and last levels are all indexed by
 * Volume, so their orders must agree.
 */
#include "frontend/menus/GameOptionsMenu.h"

#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Screen.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "engine/sound/StreamedMusic.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/RadioBox.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuSound.h"
#include "frontend/menus/SetupGadgets.h"
#include "frontend/menus/VolumeSlider.h"
#include "game/files/SoundKeys.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/ControllerConfig.h"
#include "game/settings/GamePrefs.h"

#include <algorithm>
#include <initializer_list>

namespace frontend {
namespace {

struct SliderSpec {
    const char* track;
    std::int32_t x;
    std::int32_t y;
};

// In the order of Volume: effects, voice, music. The constructor takes the track picture from
// here, and Activate the position.
constexpr std::array<SliderSpec, GameOptionsMenu::kVolumeCount> kSliders = { {
    { "volsl001.BMP", 142, 158 },
    { "volsl002.BMP", 142, 194 },
    { "volsl003.BMP", 142, 232 },
} };

constexpr const char* kEffectsTest = game::InGameSoundFile("SKID");
// If the key yields no file, the build stops here instead of the test staying silent at run time.
static_assert(kEffectsTest != nullptr);
constexpr const char* kVoiceTest = "Zgrb001.wav";
constexpr const char* kMusicTest = "mustest1.wav";

// The range starts at 0, so a slider's value can later be cast to unsigned without wrapping. The
// thumb uses one picture for its normal, highlighted and pressed states.
VolumeSlider* MakeSlider(const SliderSpec& spec, std::uint32_t maximum)
{
    auto* slider = new VolumeSlider(0, static_cast<std::int32_t>(maximum));
    slider->SetVisual(
        engine::MakeVisual("VolumeSlider", { spec.track }, false, { { "0", -1, { { "0", 0, 0, 100 } } } }));
    auto* thumb = engine::MakeButton(engine::Slider::kThumbName, { "pq54b001.bmp" }, true,
        { { engine::Button::kNormalAnim, -1, { { "0" } } }, { engine::Button::kHighlightAnim, -1, { { "0" } } },
            { engine::Button::kPressedAnim, -1, { { "0" } } } });
    slider->AddGadget(thumb);
    return slider;
}

// A button drawn over the backdrop's picture of it, at (x, y).
engine::Button* MakeOptionButton(
    const char* name, const char* rollover, const char* pressed, std::int32_t x, std::int32_t y)
{
    // The normal and disabled states draw nothing, so the backdrop's own picture of the button
    // shows through; only the highlight and the press cover it.
    auto* button = engine::MakeButton(name, { rollover, pressed }, true,
        { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, -1, { { "0" } } },
            { engine::Button::kPressedAnim, -1, { { "1" } } }, { engine::Button::kDisabledAnim, -1, { { "NONE" } } } });
    button->SetPosition(x, y);
    return button;
}

// Probes the hardware at each call, so the answer can differ between the constructor and a later
// Activate.
bool JoystickAttached()
{
    return game::ProbeGamepad().present;
}

// The test pointers are null outside a visit, and a null test is passed over.
void PlayTest(engine::SoundInstance* test)
{
    if (test)
        test->Play();
}

} // namespace

GameOptionsMenu::GameOptionsMenu()
    : engine::kaMenu(game::screen::kGameOptions)
{
    // The backdrop is chosen once, when the screen is built; whether the gamepad button is enabled
    // is decided again on each entry.
    Backdrops().Append(
        engine::MakeBackdrop("GameOptionsBackground", JoystickAttached() ? "PQ46b000.BMP" : "PQ46b002.bmp", false));
    for (std::size_t i = 0; i < kVolumeCount; ++i)
        sliders_[i] = MakeSlider(kSliders[i], kMaxVolume[i]);

    highRes_ = engine::WithName(new engine::CheckBox(), "HighRes");
    highRes_->SetVisual(engine::MakeVisual("HighRes", { "hires.bmp", "pq50b001.bmp", "pq50b002.bmp" }, false,
        { { engine::CheckBox::kUncheckedAnim, -1, { { "NONE" } } }, { engine::CheckBox::kCheckedAnim, -1, { { "0" } } },
            { engine::CheckBox::kUncheckedHoverAnim, -1, { { "1" } } },
            { engine::CheckBox::kCheckedHoverAnim, -1, { { "2" } } },
            { engine::CheckBox::kClickAnim, -1, { { "NONE" } } } }));
    highRes_->SetPosition(390, 200);
    // The low-resolution box stands at the origin and draws its frames where the box is; dimmed
    // it shows a wider picture that covers the whole choice.
    lowRes_ = engine::WithName(new engine::CheckBox(), "LowRes");
    lowRes_->SetVisual(
        engine::MakeVisual("LowRes", { "lores.bmp", "pq51b001.bmp", "pq51b002.bmp", "optndim.bmp" }, false,
            { { engine::CheckBox::kUncheckedAnim, -1, { { "NONE", 520, 200 } } },
                { engine::CheckBox::kCheckedAnim, -1, { { "0", 520, 200 } } },
                { engine::CheckBox::kUncheckedHoverAnim, -1, { { "1", 520, 200 } } },
                { engine::CheckBox::kCheckedHoverAnim, -1, { { "2", 520, 200 } } },
                { engine::CheckBox::kClickAnim, -1, { { "NONE", 520, 200 } } },
                { engine::CheckBox::kUncheckedDisabledAnim, -1, { { "3", 471, 199 } } },
                { engine::CheckBox::kCheckedDisabledAnim, -1, { { "3", 471, 199 } } } }));
    // The order of adding gives the index that SetSelection takes: high is 0 and low is 1, as in
    // Resolution.
    resolution_ = new engine::RadioBox();
    resolution_->AddGadget(highRes_);
    resolution_->AddGadget(lowRes_);

    gamepad_ = MakeOptionButton("GamePadButton", "pq52b001.bmp", "pq52b002.bmp", 108, 320);
    keyboard_ = MakeOptionButton("KeyboardConfigButton", "pq53b001.bmp", "pq53b002.bmp", 316, 320);
    back_ = MakeSetupBackButton();

    // Each gadget goes in right behind the head, so the chain runs Back, keyboard, gamepad,
    // resolution, music, voice, effects.
    AddGadget(back_);
    const std::initializer_list<engine::Gadget*> buildOrder
        = { sliders_[kEffects], sliders_[kVoice], sliders_[kMusic], resolution_, gamepad_, keyboard_ };
    for (engine::Gadget* gadget : buildOrder)
        gadget->LinkAfter(back_);
}

void GameOptionsMenu::Activate()
{
    for (std::size_t i = 0; i < kVolumeCount; ++i) {
        sliders_[i]->Activate();
        sliders_[i]->SetPosition(kSliders[i].x, kSliders[i].y);
    }
    game::GamePrefs& prefs = game::GamePreferences();
    prefs.LoadFile();
    // Listed in the order of Volume, so that index i means the same slider in the loop below.
    const std::array<std::uint32_t, kVolumeCount> stored
        = { prefs.effectsVolume, prefs.voiceVolume, prefs.musicVolume };
    for (std::size_t i = 0; i < kVolumeCount; ++i) {
        // Clipped while still unsigned, so an oversized stored number cannot turn negative in the
        // cast. A stored music volume of 100 becomes 85, and 85 is what leaving the screen then
        // saves.
        sliders_[i]->value = static_cast<std::int32_t>(std::min(stored[i], kMaxVolume[i]));
        // The pointer stays where it is: the value only places the thumb.
        sliders_[i]->ShowValue();
    }
    // What lasts from this branch is whether the low-resolution box is enabled; the selection is
    // set once more below.
    if (engine::HardwareAvailable) {
        resolution_->SetSelection(kHigh);
        lowRes_->Disable();
    } else {
        resolution_->SetSelection(kLow);
        lowRes_->Enable();
    }
    // The final selection: low if either the preferences or the current display options ask for
    // it. The "or" binds before the choice, so one flag is enough.
    resolution_->SetSelection(prefs.lowResolution || engine::TheDisplayOptions.lowResolution ? kLow : kHigh);
    SelectMenuCursor();
    kaMenu::Activate();
    if (JoystickAttached())
        gamepad_->Enable();
    else
        gamepad_->Disable();
    engine::SoundMgr& sounds = engine::SoundManager();
    effectsTest_ = sounds.PlayFile(engine::AudioFolder.c_str(), kEffectsTest, engine::Sound::kEffect, false, false);
    voiceTest_ = sounds.PlayFile(engine::AudioFolder.c_str(), kVoiceTest, engine::Sound::kVoice, false, false);
    // Owned by this screen and created anew on each entry. Deactivate must run before the next
    // Activate, or the earlier object would be lost without being deleted.
    musicTest_ = new engine::StreamedMusic(kMusicTest);
    musicTest_->PlayRandomTrack(0, 0);
}

void GameOptionsMenu::Deactivate()
{
    // The pointer is null after the first call, so a second Deactivate skips this block.
    if (musicTest_) {
        musicTest_->Deactivate();
        delete musicTest_;
        musicTest_ = nullptr;
    }
    engine::SoundManager().FreeNonGlobalSounds();
    // The sounds behind these pointers go with the call above, so the pointers are cleared before
    // anything can play them.
    effectsTest_ = nullptr;
    voiceTest_ = nullptr;
    kaMenu::Deactivate();
}

// The order matters: the resolution and volume changes of this frame are taken in before a button
// can leave the screen, so StorePrefs saves them too.
void GameOptionsMenu::Update()
{
    kaMenu::Update();
    engine::TheScreen().Flip();
    if (lowRes_->IsClicked())
        ChooseResolution(kLow);
    else if (highRes_->IsClicked())
        ChooseResolution(kHigh);
    HandOverVolume();
    // Leave has already deactivated the screen when it returns, so the rest of the frame must not
    // run. The other two buttons follow the same rule.
    if (gamepad_->Has(engine::Gadget::kClickTimer)) {
        Leave(*gamepad_, game::kOvalSelect2, game::screen::kGamepadConfig);
        return;
    }
    if (gamepad_->Has(engine::Gadget::kRollOnPending))
        PlayMenuSound(game::kOvalRoll);
    // The keyboard button answers the press itself, a frame before a taken-over click.
    if (keyboard_->IsClicked()) {
        Leave(*keyboard_, game::kOvalSelect2, game::screen::kKeyboardConfig);
        return;
    }
    if (keyboard_->Has(engine::Gadget::kRollOnPending))
        PlayMenuSound(game::kOvalRoll);
    if (back_->Has(engine::Gadget::kClickTimer)) {
        Leave(*back_, game::kBackSelect, game::screen::kMainMenu);
        return;
    }
    if (back_->Has(engine::Gadget::kRollOnPending))
        PlayMenuSound(game::kBackRoll);
}

// Low resolution takes the software path even where hardware is available. For high resolution the
// hardware decides: without it the mode is emulation with the rasteriser on, and just
// lowResolution differs from the low choice.
void GameOptionsMenu::ChooseResolution(Resolution resolution)
{
    PlayMenuSound(game::kRadioSelect);
    engine::DisplayOptions& display = engine::TheDisplayOptions;
    // The display follows the choice when the next maze run sets its mode.
    if (resolution == kLow) {
        display.lowResolution = true;
        display.useRasteriser = true;
        display.renderMode = engine::kRenderEmulation;
        return;
    }
    display.renderMode = engine::HardwareAvailable ? engine::kRenderHardware : engine::kRenderEmulation;
    display.useRasteriser = !engine::HardwareAvailable;
    display.lowResolution = false;
}

// Compares each slider with the level last handed over. Those levels start at 0, so on a first
// visit with 80, 70 and 60 stored, the first frame sets the effects and plays their test, the
// second does the same for voice, and the third sets the music. On later visits an unchanged
// slider stays quiet.
void GameOptionsMenu::HandOverVolume()
{
    engine::SoundMgr& sounds = engine::SoundManager();
    for (std::size_t i = 0; i < kVolumeCount; ++i) {
        const auto level = static_cast<std::uint32_t>(sliders_[i]->value);
        if (level == lastLevels_[i])
            continue;
        lastLevels_[i] = level;
        // Passed as a percentage, not a fraction: a level of 85 goes out as 85.0.
        const auto percent = static_cast<float>(level);
        // The level first, so that the test is heard at it from its first sample.
        if (i == kEffects) {
            sounds.SetEffectsVolume(percent);
            PlayTest(effectsTest_);
        } else if (i == kVoice) {
            sounds.SetVoiceVolume(percent);
            PlayTest(voiceTest_);
        } else {
            // The music test plays all the time.
            sounds.SetMusicVolume(percent);
        }
        // Ending at the first change keeps two tests from starting in the same frame; the other
        // sliders still differ from their last levels and get their turn in the next frames.
        return;
    }
}

void GameOptionsMenu::Leave(engine::Button& button, const char* selectSound, const char* target)
{
    PlayMenuSound(selectSound);
    // Update acts on these button states, so they are cleared before the screen can be shown
    // again; otherwise an old click could count on the next visit.
    button.ClearClick();
    button.RollOff();
    StorePrefs();
    // The screen is shut down here by hand, after the sliders have been stored, and the switch is
    // then given no screen of its own to leave.
    Deactivate();
    engine::SwitchToScreen(nullptr, target);
}

void GameOptionsMenu::StorePrefs()
{
    game::GamePrefs& prefs = game::GamePreferences();
    prefs.effectsVolume = static_cast<std::uint32_t>(sliders_[kEffects]->value);
    prefs.voiceVolume = static_cast<std::uint32_t>(sliders_[kVoice]->value);
    prefs.musicVolume = static_cast<std::uint32_t>(sliders_[kMusic]->value);
    // Taken from the display options, which ChooseResolution writes, and not from the selected
    // box.
    prefs.lowResolution = engine::TheDisplayOptions.lowResolution ? 1 : 0;
    prefs.SaveFile();
}

} // namespace frontend
