/*
 * Lets the player assign gamepad buttons to actions, one check box for each action. A selected box
 * is the sign that a capture is running: Update then waits for a gamepad button or Escape, and
 * otherwise runs the normal menu. Box k, its position and pad.bindings[k] share one index
 * throughout. Captured buttons go directly into the shared game preferences, which Activate
 * reloads on entry.
 */
#include "frontend/menus/GamepadConfigMenu.h"

#include "engine/core/Menu.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/RadioBox.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuSound.h"
#include "frontend/menus/SetupGadgets.h"
#include "game/files/SoundKeys.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GamePrefs.h"
#include "platform/input/ScanCode.h"

#include <cstdio>

namespace frontend {
namespace {

constexpr std::uint32_t kNamedButtons = 10;

// The button names of the three known gamepads (kinds 1-3), buttons 0-9.
constexpr const char* kButtonNames[3][kNamedButtons] = {
    { "Red", "Yellow", "Green", "Blue", "L1", "R1", "L2", "R2", "Select", "Start" },
    { "A", "B", "C", "X", "Y", "Z", "L1", "R1", "M", "Start" },
    { "A", "B", "C", "X", "Y", "Z", "Left", "Right", "Start", "Shift" },
};

// Returns a reference, so a change made through it is at once a change to the preferences in
// memory.
game::ControllerConfig& GamepadBindings()
{
    return game::GamePreferences().controller1;
}

} // namespace

GamepadConfigMenu::GamepadConfigMenu()
    : engine::kaMenu(game::screen::kGamepadConfig)
{
    Backdrops().Append(engine::MakeBackdrop("GamePadConfigBackground", "PQ55b000.BMP", false));
    group_ = engine::WithName(new engine::RadioBox(), "GameControlRadioBox");
    // The group must be able to have no selection, since that is the state in which nothing is
    // being captured.
    group_->selectionRequired = false;
    for (std::size_t k = 0; k < kBoxes; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "CheckBoxControl%zu", k);
        boxes_[k] = MakeBindingSlot(name, kBoxPositions[k][0], kBoxPositions[k][1]);
        group_->AddGadget(boxes_[k]);
    }
    back_ = MakeSetupBackButton();
    AddGadget(back_);
    group_->LinkAfter(back_);
    font_ = engine::FontList().Find(kLabelFontName);
}

// Kind 2 with button 3 gives "X". Button 12, or a gamepad of unknown kind, falls back to a number
// such as "BTN12"; the remainder keeps it to two digits, so 112 also reads "BTN12" and the text
// fits the buffer.
std::string GamepadConfigMenu::ButtonLabel(std::uint32_t button, std::uint8_t gamepadKind)
{
    if (button == game::ControllerConfig::kNoButton)
        return {};
    if (gamepadKind >= 1 && gamepadKind <= 3 && button < kNamedButtons)
        return kButtonNames[gamepadKind - 1][button];
    char label[8];
    std::snprintf(label, sizeof label, "BTN%02u", button % 100);
    return label;
}

void GamepadConfigMenu::Activate()
{
    game::GamePreferences().LoadFile();
    // After the load, which would otherwise overwrite what the attached gamepad brings in.
    GamepadBindings().AdoptAttachedGamepad();
    // A box left selected from an earlier visit would start a capture at once.
    group_->ClearSelection();
    // The font is shared: it is loaded once, by whoever needs it first.
    if (font_ && !font_->surface)
        font_->Activate();
    kaMenu::Activate();
}

void GamepadConfigMenu::Update()
{
    Render();
    // During a capture the base update is skipped, so the menu's gadgets do not react. A box
    // clicked in the other branch starts its capture in the next frame.
    if (engine::CheckBox* selected = group_->GetSelected()) {
        if (engine::TheKeyboard && engine::TheKeyboard->WasPressed(platform::dik::kEscape)) {
            // Cancelled: nothing changes, and this frame shows no labels and no flip.
            selected->Uncheck();
            SelectMenuCursor();
            return;
        }
        HidePointer();
        captureIndex_ = group_->GetSelectedIndex();
        CaptureButton();
    } else {
        kaMenu::Update();
        for (engine::CheckBox* box : boxes_) {
            if (box->IsClicked()) {
                PlayMenuSound(game::kCamOff);
                break;
            }
        }
    }
    // The labels go over the rendered screen and must be drawn before the flip to be seen in this
    // frame.
    DrawBindings();
    engine::TheScreen().Flip();
    LeaveSetupOnBack(*this, *back_);
}

void GamepadConfigMenu::CaptureButton()
{
    engine::Joystick* joystick = engine::TheJoystick;
    game::ControllerConfig& pad = GamepadBindings();
    if (joystick == nullptr)
        return;
    // If several buttons go down in one frame, the lowest number wins.
    for (std::uint32_t button = 0; button < pad.buttonCount; ++button) {
        if (!joystick->WasPressed(button))
            continue;
        // A button drives one action only: the box that had it loses it.
        for (std::size_t k = 0; k < kBoxes; ++k) {
            // With button 4 on box 0 and box 1 being captured, box 0 becomes empty and box 1 gets
            // 4. Pressing the button a box already has clears it and sets it again, so nothing
            // changes.
            if (pad.bindings[k] == button) {
                pad.bindings[k] = game::ControllerConfig::kNoButton;
                break;
            }
        }
        pad.bindings[captureIndex_] = button;
        SelectMenuCursor();
        // Update calls this method only with a box selected, so the pointer is not null here.
        // Unchecking it ends the capture.
        group_->GetSelected()->Uncheck();
        PlayMenuSound(game::kCamOn);
        return;
    }
}

void GamepadConfigMenu::DrawBindings()
{
    const game::ControllerConfig& pad = GamepadBindings();
    if (font_) {
        for (std::size_t k = 0; k < kBoxes; ++k) {
            const std::string label = ButtonLabel(pad.bindings[k], pad.gamepadKind);
            font_->DrawString(kBoxPositions[k][0] + kLabelX, kBoxPositions[k][1] + kLabelY, label, 0, nullptr);
        }
    }
    // Drawn last, and even without a font, so that the labels do not cover the pointer.
    DrawPointerAbove();
}

} // namespace frontend
