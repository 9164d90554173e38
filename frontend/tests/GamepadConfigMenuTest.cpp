/*
 * Checks the pad set-up menu: choosing an action's box starts a capture, and the next pad button
 * pressed is bound to that action. A button belongs to one action at a time, so binding it takes
 * it from the action that had it. The bindings live in the global preferences and change at once,
 * but they reach the file only through Back. Activation compares the attached pad's kind with the
 * saved one and loads a new layout when they differ.
 */
#include "frontend/menus/GamepadConfigMenu.h"

#include "engine/core/GlobalLists.h"
#include "engine/input/Mouse.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/RadioBox.h"
#include "frontend/tests/ScreenTestSupport.h"
#include "frontend/tests/StandInScreen.h"
#include "game/modes/ScreenNames.h"
#include "platform/input/ScanCode.h"

namespace frontend::test {
namespace {

constexpr std::uint32_t kNone = game::ControllerConfig::kNoButton;

// The set-up with a ten-button pad of kind 2 attached.
class GamepadConfigMenuTest : public ScreenTest {
protected:
    GamepadConfigMenuTest()
        : ScreenTest("0 joystick plain 10 Microsoft SideWinder game pad\n")
    {
        Picture("PQ55b000.BMP", 640, 480);
        Picture("rollover.bmp", 120, 22);
        Picture("PS11B010.bmp", 92, 40);
        Picture("PS11B020.bmp", 92, 40);
        // The scripted pad has to pass through one input frame before the menu is activated,
        // because activation asks for the pad's kind.
        gadgets.rig.Frame();
        // Starts from the file's state, so that bindings changed in memory by an earlier test do
        // not carry over.
        game::GamePreferences().LoadFile();
        menu = new GamepadConfigMenu();
        engine::ScreenList().Append(menu);
        options = new StandInScreen(game::screen::kGameOptions);
        engine::ScreenList().Append(options);
        menu->Activate();
    }

    // A reference to the live preferences, not a copy: a change made through it is what the menu
    // works on.
    game::ControllerConfig& Pad() { return game::GamePreferences().controller1; }
    // Starts the capture for one action. The selection may come some frames after the click, so up
    // to four more are run. A failed assertion here leaves only this helper, and the test itself
    // goes on.
    void Select(std::size_t box)
    {
        Click(*menu, *menu->Box(box));
        for (int i = 0; i < 4 && menu->Boxes()->GetSelected() == nullptr; ++i)
            Frame(*menu);
        ASSERT_EQ(menu->Boxes()->GetSelected(), menu->Box(box));
    }
    // Down for one frame and up for the next, so each call counts as a new press and the button is
    // not still held when another capture begins.
    void PressButton(std::uint32_t button)
    {
        gadgets.rig.input->Current().joysticks[0].buttons[button] = true;
        Frame(*menu);
        gadgets.rig.input->Current().joysticks[0].buttons[button] = false;
        Frame(*menu);
    }

    GamepadConfigMenu* menu = nullptr;
    StandInScreen* options = nullptr;
};

// Names depend on the kind. A button beyond the kind's names, such as 11 on kind 2, or a kind
// without names gets BTN and two digits, so 5 on kind 0 gives BTN05. An action without a button
// has an empty label.
TEST(GamepadButtonLabel, ByPadKind)
{
    const struct {
        std::uint32_t button;
        std::uint8_t kind;
        const char* label;
    } cases[] = {
        { kNone, 2, "" }, { 5, 2, "Z" }, { 11, 2, "BTN11" }, { 5, 0, "BTN05" }, { 0, 1, "Red" }, { 8, 1, "Select" },
        { 9, 3, "Shift" }, { 6, 3, "Left" }, { 3, 4, "BTN03" }, // no pad
    };
    for (const auto& c : cases)
        EXPECT_EQ(GamepadConfigMenu::ButtonLabel(c.button, c.kind), c.label) << c.button << " " << int(c.kind);
}

TEST_F(GamepadConfigMenuTest, APressedButtonMovesToTheCapturedAction)
{
    ASSERT_EQ(Pad().gamepadKind, 2);
    const struct {
        const char* what;
        std::size_t box;
        std::uint32_t button;
        // Nine actions are numbered 0 to 8, so 9 is free to mean that none loses its button.
        std::size_t losing; // the action left without a button, or 9 for none
    } cases[] = {
        { "the button of action 0 to action 3", 3, 1, 0 },
        { "the button the action has", 2, 2, 9 },
        { "the button of action 4 to action 8", 8, 9, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the kind-2 layout, in which action 0 has button 1, action 2 has
        // button 2 and action 4 has button 9.
        Pad().SetDefaults(false);
        auto expected = Pad().bindings;
        Select(c.box);
        Frame(*menu);
        EXPECT_EQ(gadgets.rig.mouse->CurrentCursor, nullptr) << "no pointer while capturing";
        PressButton(c.button);
        // Nothing is swapped: in the first case action 3 gets button 1 and action 0 is left with
        // none, rather than with the button that action 3 had before. Comparing the whole array
        // shows that no other action changed.
        expected[c.box] = c.button;
        if (c.losing < 9)
            expected[c.losing] = kNone;
        EXPECT_EQ(Pad().bindings, expected);
        EXPECT_EQ(menu->Boxes()->GetSelected(), nullptr);
        EXPECT_EQ(gadgets.rig.mouse->CurrentCursor, MenuCursor);
    }
}

TEST_F(GamepadConfigMenuTest, EscapeCancelsTheCapture)
{
    const auto before = Pad().bindings;
    Select(5);
    Frame(*menu, { platform::dik::kEscape });
    EXPECT_EQ(menu->Boxes()->GetSelected(), nullptr);
    EXPECT_FALSE(menu->Box(5)->IsChecked());
    EXPECT_EQ(gadgets.rig.mouse->CurrentCursor, MenuCursor);
    // With the capture cancelled, a pad button must have no effect on the bindings.
    PressButton(3);
    EXPECT_EQ(Pad().bindings, before);
}

TEST_F(GamepadConfigMenuTest, AnotherKindOfPadGetsItsLayoutButAnUnpluggedOneKeepsTheSaved)
{
    // Saved with a pad of kind 1 and a binding changed.
    game::SetGamepadProbe([] { return game::GamepadInfo { true, 10, 1 }; });
    Pad().SetDefaults(false);
    Pad().bindings[0] = 7;
    game::GamePreferences().SaveFile();

    // With no pad attached there is no kind to compare, so the saved kind 1 and the changed button
    // 7 stay.
    game::SetGamepadProbe([] { return game::GamepadInfo { false, 0, 0 }; });
    menu->Activate();
    EXPECT_EQ(Pad().gamepadKind, 1);
    EXPECT_EQ(Pad().bindings[0], 7u);

    // Clearing the probe also keeps the replacement from reaching later tests. Kind 2 differs from
    // the saved 1, so the whole layout is replaced and the changed binding is lost.
    game::SetGamepadProbe(nullptr); // the attached pad of kind 2
    menu->Activate();
    EXPECT_EQ(Pad().gamepadKind, 2);
    EXPECT_EQ(Pad().bindings[3], 5u) << "the kind-2 layout";
}

TEST_F(GamepadConfigMenuTest, BackSavesTheBindings)
{
    // Moves action 0 from button 1 to button 6 in memory, while the file still holds 1.
    Select(0);
    PressButton(6);
    game::GamePrefs stored;
    stored.LoadFile();
    EXPECT_EQ(stored.controller1.bindings[0], 1u) << "not saved before Back";
    Click(*menu, *menu->BackButton());
    // The options screen is activated once, which shows that Back also leaves the menu.
    EXPECT_EQ(options->activations, 1);
    stored.LoadFile();
    EXPECT_EQ(stored.controller1.bindings[0], 6u);
    // The action that gave up its button is stored as empty too, so the file never has button 6 on
    // both actions.
    EXPECT_EQ(stored.controller1.bindings[6], kNone);
}

} // namespace
} // namespace frontend::test
