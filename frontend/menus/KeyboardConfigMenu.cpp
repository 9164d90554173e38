/*
 * The screen edits the keyboard bindings held in the game preferences, in place, and switches
 * between two modes by whether the radio group has a selected slot. With none selected the gadgets
 * run; a selected slot freezes them and sends each frame to the key capture, which writes the
 * binding and unchecks the slot to end the mode. Both modes then draw the labels from the same
 * bindings, so a new key shows in the frame that captured it.
 */
#include "frontend/menus/KeyboardConfigMenu.h"

#include "engine/core/Menu.h"
#include "engine/input/InputGlobals.h"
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
#include "frontend/menus/KeyNameTable.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuSound.h"
#include "frontend/menus/SetupGadgets.h"
#include "game/files/SoundKeys.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GamePrefs.h"

#include <string>

namespace frontend {
namespace {

// A reference into the shared preferences, not a copy: writing through it is what changes the
// setting.
game::ControllerConfig& KeyboardBindings()
{
    return game::GamePreferences().controller2;
}

} // namespace

KeyboardConfigMenu::KeyboardConfigMenu()
    : engine::kaMenu(game::screen::kKeyboardConfig)
{
    Backdrops().Append(engine::MakeBackdrop("KeyboardConfigBackground", "PQ56b000.BMP", false));
    slots_ = new engine::RadioBox();
    // The group must be able to have nothing selected, since that is the state Update treats as
    // normal mode.
    slots_->selectionRequired = false;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        const std::string name = "BindingSlot" + std::to_string(slot);
        boxes_[slot] = MakeBindingSlot(name.c_str(), kSlotPositions[slot][0], kSlotPositions[slot][1]);
        slots_->AddGadget(boxes_[slot]);
    }
    back_ = MakeSetupBackButton();
    AddGadget(back_);
    // Back has to be in the menu's own list before the group is linked behind it.
    slots_->LinkAfter(back_);
    font_ = engine::FontList().Find(kLabelFontName);
}

void KeyboardConfigMenu::Activate()
{
    game::GamePreferences().LoadFile();
    // A slot left selected from an earlier visit would start the screen in capture mode.
    slots_->ClearSelection();
    // The font is shared: it is loaded once, by whoever needs it first.
    if (font_ && !font_->surface)
        font_->Activate();
    kaMenu::Activate();
}

void KeyboardConfigMenu::Update()
{
    // The picture is drawn before the labels and the pointer, which would otherwise be painted
    // over.
    Render();
    if (slots_->GetSelected() == nullptr) {
        kaMenu::Update();
        for (engine::CheckBox* box : boxes_) {
            if (box->IsClicked()) {
                PlayMenuSound(game::kCamOff);
                break;
            }
        }
    } else {
        HidePointer();
        // Slot 8 gives binding 8, but slot 9 gives binding 10, because binding 9 is not shown.
        bindingIndex_ = BindingOfSlot(slots_->GetSelectedIndex());
        CaptureKey();
    }
    DrawBindings();
    engine::TheScreen().Flip();
    LeaveSetupOnBack(*this, *back_);
}

void KeyboardConfigMenu::CaptureKey()
{
    if (engine::TheKeyboard == nullptr)
        return;
    // When several keys go down in one frame, the first in table order is taken: "0" beats "A".
    for (const KeyName& key : KeyNameTable) {
        if (!engine::TheKeyboard->WasPressed(key.scanCode))
            continue;
        auto& bindings = KeyboardBindings().bindings;
        // The old owner is cleared before the new binding is written. In the other order, pressing
        // the key a slot already has would leave that slot unbound. The search covers the unshown
        // binding 9 too, which can therefore lose its key.
        for (std::uint32_t& binding : bindings) {
            if (binding == key.scanCode) {
                binding = game::ControllerConfig::kUnboundKey;
                break;
            }
        }
        bindings[bindingIndex_] = key.scanCode;
        // This ends capture mode, so the gadgets run again from the next frame.
        slots_->GetSelected()->Uncheck();
        SelectMenuCursor();
        PlayMenuSound(game::kCamOn);
        return;
    }
}

void KeyboardConfigMenu::DrawBindings()
{
    if (font_) {
        const auto& bindings = KeyboardBindings().bindings;
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            const std::uint32_t code = bindings[BindingOfSlot(slot)];
            if (code == game::ControllerConfig::kUnboundKey)
                continue;
            // Slot 0 at (109, 178) gets its text at (114, 181).
            font_->DrawString(
                kSlotPositions[slot][0] + kLabelX, kSlotPositions[slot][1] + kLabelY, KeyLabel(code), 0, nullptr);
        }
    }
    DrawPointerAbove();
}

} // namespace frontend
