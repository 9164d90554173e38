/*
 * Builds the Back button and the binding slots for the set-up screens, and handles the pointer and
 * the Back click for them. The makers return gadgets that are already positioned; adding them to a
 * screen is left to the caller. LeaveSetupOnBack is meant to be polled: it reads the state the
 * button has gathered, then plays the roll sound or saves and leaves.
 */
#include "frontend/menus/SetupGadgets.h"

#include "engine/core/Menu.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/kaMenu.h"
#include "frontend/menus/MenuSound.h"
#include "game/files/SoundKeys.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GamePrefs.h"

namespace frontend {
namespace {

constexpr std::int32_t kSetupBackX = 274;
constexpr std::int32_t kSetupBackY = 401;
constexpr std::int32_t kRestTicks = 100;

} // namespace

engine::Button* MakeSetupBackButton()
{
    // The strings "0" and "1" index the picture list, so the highlight shows PS11B010.bmp and the
    // press PS11B020.bmp.
    auto* button = engine::MakeButton("BackButton", { "PS11B010.bmp", "PS11B020.bmp" }, true,
        { { engine::Button::kNormalAnim, 0, { { "NONE", 0, 0, kRestTicks } } },
            { engine::Button::kHighlightAnim, 0, { { "0" } } }, { engine::Button::kPressedAnim, 0, { { "1" } } } });
    button->SetPosition(kSetupBackX, kSetupBackY);
    return button;
}

engine::CheckBox* MakeBindingSlot(const char* name, std::int32_t x, std::int32_t y)
{
    auto* box = engine::WithName(new engine::CheckBox(), name);
    // Each hover animation repeats the frame of its own state, so moving the pointer over a slot
    // does not change its look.
    box->SetVisual(engine::MakeVisual("", { "rollover.bmp" }, false,
        { { engine::CheckBox::kUncheckedAnim, -1, { { "NONE" } } }, { engine::CheckBox::kCheckedAnim, -1, { { "0" } } },
            { engine::CheckBox::kUncheckedHoverAnim, -1, { { "NONE" } } },
            { engine::CheckBox::kCheckedHoverAnim, -1, { { "0" } } },
            { engine::CheckBox::kClickAnim, -1, { { "NONE" } } } }));
    box->SetPosition(x, y);
    return box;
}

void HidePointer()
{
    engine::Mouse* mouse = engine::TheMouse;
    if (mouse == nullptr || mouse->CurrentCursor == nullptr)
        return;
    // The cursor is deactivated before the pointer is cleared, as that pointer is the way to reach
    // it here. A second call finds null and returns early.
    mouse->CurrentCursor->Deactivate();
    mouse->CurrentCursor = nullptr;
}

void DrawPointerAbove()
{
    if (engine::TheMouse && engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->Render();
}

bool LeaveSetupOnBack(engine::kaMenu& screen, engine::Button& back)
{
    if (!back.Has(engine::Gadget::kClickTimer)) {
        if (back.Has(engine::Gadget::kRollOnPending))
            PlayMenuSound(game::kBackRoll);
        return false;
    }
    PlayMenuSound(game::kBackSelect);
    // The click is cleared before the screen is left, so that the same press is not taken again on
    // a later call.
    back.ClearClick();
    back.RollOff();
    game::GamePreferences().SaveFile();
    screen.Deactivate();
    // The screen has just been deactivated directly, so the switch gets null where SingleGamesMenu
    // passes itself.
    engine::SwitchToScreen(nullptr, game::screen::kGameOptions);
    return true;
}

} // namespace frontend
