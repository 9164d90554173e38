#include "frontend/menus/GameOptionsMenu.h"

#include "engine/core/GlobalLists.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "frontend/menus/VolumeSlider.h"
#include "frontend/tests/ScreenTestSupport.h"
#include "frontend/tests/StandInScreen.h"
#include "game/modes/ScreenNames.h"

namespace frontend::test {
namespace {

using engine::test::AnimOf;
using Menu = GameOptionsMenu;

// Supplies the pictures, the target screens and the helpers; a derived fixture can pass an input
// script to attach a device.
class GameOptionsMenuTest : public ScreenTest {
protected:
    explicit GameOptionsMenuTest(const std::string& script = {})
        : ScreenTest(script)
    {
        for (const char* name : { "PQ46b000.BMP", "PQ46b002.bmp" })
            Picture(name, 640, 480);
        for (const char* name : { "volsl001.BMP", "volsl002.BMP", "volsl003.BMP" })
            Picture(name, 200, 20);
        Picture("pq54b001.bmp", 12, 20);
        for (const char* name : { "hires.bmp", "pq50b001.bmp", "pq50b002.bmp" })
            Picture(name, 80, 32);
        for (const char* name : { "lores.bmp", "pq51b001.bmp", "pq51b002.bmp" })
            Picture(name, 110, 32);
        Picture("optndim.bmp", 160, 34);
        for (const char* name : { "pq52b001.bmp", "pq52b002.bmp", "pq53b001.bmp", "pq53b002.bmp" })
            Picture(name, 200, 40);
        Picture("PS11B010.bmp", 92, 40);
        Picture("PS11B020.bmp", 92, 40);
        for (const char* name :
            { game::screen::kMainMenu, game::screen::kGamepadConfig, game::screen::kKeyboardConfig }) {
            targets.push_back(new StandInScreen(name));
            engine::ScreenList().Append(targets.back());
        }
    }
    ~GameOptionsMenuTest() override
    {
        // Display options and the hardware flag are put back, or the next test would start with
        // the choice made here.
        engine::TheDisplayOptions = {};
        engine::HardwareAvailable = false;
    }

    // Activation takes the stored values into the sliders, so Stored and the hardware flag have to
    // be set before this call.
    Menu& Open()
    {
        menu = new Menu();
        engine::ScreenList().Append(menu);
        menu->Activate();
        return *menu;
    }
    // Sets the preferences in memory and in the file alike, so that the menu finds the same values
    // in either place.
    void Stored(std::uint32_t effects, std::uint32_t voice, std::uint32_t music, std::uint8_t lowResolution = 0)
    {
        game::GamePrefs& prefs = game::GamePreferences();
        prefs.effectsVolume = effects;
        prefs.voiceVolume = voice;
        prefs.musicVolume = music;
        prefs.lowResolution = lowResolution;
        prefs.SaveFile();
    }
    // The levels last handed to the sound manager, in the order effects, voice, music; they can
    // differ from the slider values until enough frames have run.
    std::array<std::uint32_t, 3> Levels() const
    {
        return { menu->LastLevel(Menu::kEffects), menu->LastLevel(Menu::kVoice), menu->LastLevel(Menu::kMusic) };
    }

    Menu* menu = nullptr;
    std::vector<StandInScreen*> targets;
};

// One level is handed over in a frame, in the order effects, voice, music. With 100, 75 and 90
// stored, the levels go from 0, 0, 0 through 100, 0, 0 and 100, 75, 0 to 100, 75, 85, since the
// music slider ends at 85.
TEST_F(GameOptionsMenuTest, StoredVolumesAreCutToTheSlidersAndHandedOverOneAFrame)
{
    Stored(100, 75, 90);
    Open();
    EXPECT_EQ(menu->Slider(Menu::kMusic)->value, 85) << "a stored 90 shows as 85";
    using Levels3 = std::array<std::uint32_t, 3>;
    EXPECT_EQ(Levels(), (Levels3 { 0, 0, 0 }));
    Frame(*menu);
    EXPECT_EQ(Levels(), (Levels3 { 100, 0, 0 }));
    Frame(*menu);
    EXPECT_EQ(Levels(), (Levels3 { 100, 75, 0 }));
    Frame(*menu);
    EXPECT_EQ(Levels(), (Levels3 { 100, 75, 85 }));
    // The sound manager takes fractions, so the slider's 85 arrives as 0.85.
    EXPECT_FLOAT_EQ(engine::SoundManager().GetMusicVolume(), 0.85f);

    // A moved slider hands its level over in the next frame.
    menu->Slider(Menu::kVoice)->value = 20;
    Frame(*menu);
    EXPECT_EQ(Levels(), (Levels3 { 100, 20, 85 }));
    EXPECT_FLOAT_EQ(engine::SoundManager().GetVoiceVolume(), 0.2f);

    // The last levels outlive the visit: the same stored volumes are not handed over again.
    Click(*menu, *menu->BackButton());
    EXPECT_EQ(game::GamePreferences().musicVolume, 85u) << "leaving stores what the slider shows";
    menu->Activate();
    EXPECT_EQ(menu->Slider(Menu::kVoice)->value, 20);
    EXPECT_EQ(Levels(), (Levels3 { 100, 20, 85 }));
}

TEST_F(GameOptionsMenuTest, DraggingTheThumbSetsTheVolume)
{
    Stored(100, 75, 30);
    Open();
    // Three frames hand over the three stored levels first, so the later change in the effects
    // level comes from the drag alone.
    for (int i = 0; i < 3; ++i)
        Frame(*menu);
    VolumeSlider& effects = *menu->Slider(Menu::kEffects);
    const engine::InclusiveRect thumb = effects.GetThumb()->GetRect();
    engine::MousePoint = { (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2 };
    // The pointer rests on the thumb before the button goes down, so that the press begins on the
    // thumb.
    Frame(*menu);
    Frame(*menu);
    Frame(*menu, {}, true);
    // Five frames with the button held pull the thumb to the left. The distance a step covers
    // depends on the slider's size, so the test asks only for a value clearly below the 100 it
    // began with.
    for (int i = 0; i < 5; ++i) {
        gadgets.rig.input->Current().mouseX = -20;
        Frame(*menu, {}, true);
    }
    // The frames after the release let the final value be handed over before it is compared with
    // the last level.
    Frame(*menu);
    Frame(*menu);
    EXPECT_LT(effects.value, 60);
    EXPECT_EQ(menu->LastLevel(Menu::kEffects), static_cast<std::uint32_t>(effects.value));
    EXPECT_FLOAT_EQ(engine::SoundManager().GetEffectsVolume(), static_cast<float>(effects.value) / 100);
}

// Without a hardware device both boxes lead to the rasteriser and the emulation mode; with one,
// high resolution uses hardware and no rasteriser. Low resolution with hardware has no case here,
// because its box is then disabled.
TEST_F(GameOptionsMenuTest, TheResolutionBoxesSetTheDisplayChoice)
{
    const struct {
        bool hardware;
        bool low;
        bool lowResolution;
        bool rasteriser;
        std::uint32_t renderMode;
    } cases[] = {
        { false, true, true, true, engine::kRenderEmulation },
        { false, false, false, true, engine::kRenderEmulation },
        { true, false, false, false, engine::kRenderHardware },
    };
    Stored(100, 75, 30);
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hardware << c.low);
        engine::HardwareAvailable = c.hardware;
        // Start from the other box, so that the click changes the choice.
        engine::TheDisplayOptions = { false, false, !c.low, c.low, c.low ? engine::kRenderHardware : 1u };
        // The menu is activated again for each case, so that its boxes follow the hardware flag
        // and the options just set.
        menu->Activate();
        Click(*menu, c.low ? *menu->LowRes() : *menu->HighRes());
        EXPECT_EQ(engine::TheDisplayOptions.lowResolution, c.lowResolution);
        EXPECT_EQ(engine::TheDisplayOptions.useRasteriser, c.rasteriser);
        EXPECT_EQ(engine::TheDisplayOptions.renderMode, c.renderMode);
    }
    Click(*menu, *menu->BackButton());
    // The last case chose high resolution, so leaving stores 0.
    EXPECT_EQ(game::GamePreferences().lowResolution, 0);
}

TEST_F(GameOptionsMenuTest, WithAHardwareDeviceLowResolutionIsDimmedYetShowsTheStoredChoice)
{
    // Set before Open, since the boxes are enabled or dimmed on activation.
    engine::HardwareAvailable = true;
    Stored(100, 75, 30, 1);
    Open();
    EXPECT_FALSE(menu->LowRes()->IsEnabled());
    EXPECT_TRUE(menu->LowRes()->IsChecked());
    EXPECT_STREQ(AnimOf(menu->LowRes()->Visual()), engine::CheckBox::kCheckedDisabledAnim);
    Click(*menu, *menu->LowRes());
    // The checked box mirrors the stored preference, while the display options remain at their own
    // value, so the two may differ here.
    EXPECT_FALSE(engine::TheDisplayOptions.lowResolution) << "a dimmed box takes no click";
}

TEST_F(GameOptionsMenuTest, WithoutAJoystickTheGamepadButtonIsDisabled)
{
    Open();
    // The default fixture passes an empty input script, so no joystick is attached.
    EXPECT_FALSE(menu->GamepadButton()->IsEnabled());
}

// Covers the keyboard and the back button; the gamepad button needs a pad and has its own test
// further down.
TEST_F(GameOptionsMenuTest, EveryWayOutStoresThePreferences)
{
    const struct {
        const char* target;
        bool keyboard;
    } cases[] = { { game::screen::kKeyboardConfig, true }, { game::screen::kMainMenu, false } };
    Stored(100, 75, 30);
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        menu->Activate();
        menu->Slider(Menu::kEffects)->value = 40;
        Click(*menu, c.keyboard ? *menu->KeyboardButton() : *menu->BackButton());
        EXPECT_EQ(engine::PendingScreen->GetName(), c.target);
        // A second preferences object is loaded from the file, so the check cannot be met by the
        // value in memory.
        game::GamePrefs stored;
        stored.LoadFile();
        EXPECT_EQ(stored.effectsVolume, 40u);
        // Puts 100 back in memory and in the file. Otherwise the second way out would find the 40
        // of the first and pass without storing anything.
        game::GamePreferences().effectsVolume = 100;
        game::GamePreferences().SaveFile();
    }
}

// The same menu with an eight-button pad attached through the input script.
class GameOptionsWithPadTest : public GameOptionsMenuTest {
protected:
    GameOptionsWithPadTest()
        : GameOptionsMenuTest("0 joystick plain 8 Pad\n")
    {
        // Runs the input once before the menu opens, so that the pad is known when the gamepad
        // button is enabled or disabled.
        gadgets.rig.Frame();
    }
};

TEST_F(GameOptionsWithPadTest, TheGamepadButtonLeadsToTheGamepadSetUp)
{
    Stored(100, 75, 30);
    Open();
    // A disabled button would take no click, and the checks after it would then say nothing about
    // the cause.
    ASSERT_TRUE(menu->GamepadButton()->IsEnabled());
    menu->Slider(Menu::kMusic)->value = 10;
    Click(*menu, *menu->GamepadButton());
    ASSERT_NE(engine::PendingScreen, nullptr);
    EXPECT_EQ(engine::PendingScreen->GetName(), game::screen::kGamepadConfig);
    game::GamePrefs stored;
    stored.LoadFile();
    EXPECT_EQ(stored.musicVolume, 10u);
}

} // namespace
} // namespace frontend::test
