/*
 * The menu is driven by one table whose rows hold each button's pictures, place, sounds and target
 * screen. The constructor builds the buttons from it, Activate disables those whose target is not
 * in the screen list, and Update finds the clicked one and passes it to Select. Select plays the
 * sound, then either quits or records the kind of game and switches to the target. Table rows and
 * the button array share the Which index, so their orders must agree.
 */
#include "frontend/menus/MainMenu.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/GlobalLists.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuHost.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"

namespace frontend {
namespace {

// One row of the button table. The picture names are files; a null disabled picture is allowed
// only for a button that is never disabled, as with Quit, whose null target Activate skips.
struct ButtonSpec {
    const char* name;
    const char* highlighted;
    const char* pressed;
    const char* disabled;
    std::int32_t x;
    std::int32_t y;
    const char* rollSound;
    const char* selectSound;
    const char* target; // null: ends the program
};

// In the order of MainMenu's button references.
constexpr std::array<ButtonSpec, 5> kButtons = { {
    { "SinglePlayer", "PS03B010.bmp", "PS03B020.bmp", "PS03B030.bmp", 178, 155, game::kOvalRoll, game::kOvalSelect1,
        game::screen::kEnterName },
    { "MultiPlayer", "PS02B010.bmp", "PS02B020.bmp", "PS02B030.bmp", 178, 252, game::kOvalRoll, game::kOvalSelect2,
        game::screen::kNetConnection },
    { "Quit", "PS04B070.bmp", "PS04B080.bmp", nullptr, 47, 87, game::kButtonRoll, game::kButtonSelect, nullptr },
    { "Credits", "PS04B050.bmp", "PS04B060.bmp", "PS04B040.bmp", 46, 59, game::kButtonRoll, game::kButtonSelect,
        game::screen::kCredits },
    { "Options", "PS04B010.bmp", "PS04B020.bmp", "PS04B030.bmp", 45, 31, game::kButtonRoll, game::kButtonSelect,
        game::screen::kGameOptions },
} };

// Coordinates go into the animation frames, while the gadget itself is not moved.
engine::Button* BuildButton(const ButtonSpec& spec)
{
    const std::int32_t x = spec.x;
    const std::int32_t y = spec.y;
    // The backdrop shows the button at rest; a button whose screen is not there yet shows its
    // disabled picture.
    if (spec.disabled == nullptr) {
        // The frame names "0" and "1" index the picture list, so highlighted must come before
        // pressed; the four-state form below adds the disabled picture as "2".
        return engine::MakeButton(spec.name, { spec.highlighted, spec.pressed }, true,
            { { engine::Button::kNormalAnim, -1, { { "NONE", x, y } } },
                { engine::Button::kHighlightAnim, -1, { { "0", x, y } } },
                { engine::Button::kPressedAnim, -1, { { "1", x, y } } } });
    }
    return engine::MakeButton(spec.name, { spec.highlighted, spec.pressed, spec.disabled }, true,
        { { engine::Button::kNormalAnim, -1, { { "NONE", x, y } } },
            { engine::Button::kHighlightAnim, -1, { { "0", x, y } } },
            { engine::Button::kPressedAnim, -1, { { "1", x, y } } },
            { engine::Button::kDisabledAnim, -1, { { "2", x, y } } } });
}

void PlaySound(const char* key)
{
    engine::SoundManager().PlaySound(key, 0, true, true);
}

} // namespace

MainMenu::MainMenu()
    : engine::kaMenu(game::screen::kMainMenu)
{
    auto* backdrop = engine::MakeBackdrop("Backdrop1", "PS01B000.BMP", false);
    Backdrops().Append(backdrop);
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        buttons_[i] = BuildButton(kButtons[i]);
    // Each new button goes in front of the chain, so that Tab runs SinglePlayer, MultiPlayer,
    // Options, Credits, Quit.
    for (const Which which : { kQuit, kCredits, kOptions, kMultiPlayer, kSinglePlayer })
        AddGadget(buttons_[which]);
    MakeMenuCursor();
}

void MainMenu::Activate()
{
    // One select sound stands for the whole interface set: if it is registered, the audio is taken
    // as started and is not started again.
    if (!engine::SoundManager().HasSound(game::kOvalSelect1)) {
        if (TheMenuHost)
            TheMenuHost->StartInterfaceAudio();
    }
    SelectMenuCursor();
    kaMenu::Activate();
    // The check is repeated at each activation, after the base class has activated the gadgets, so
    // it sees the screens that exist at that moment.
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const char* target = kButtons[i].target;
        if (target && !engine::ScreenList().Find(target))
            buttons_[i]->Disable();
    }
    // Without a mouse object the shared pointer position is written directly, so the pointer
    // starts at (320, 240) either way.
    if (engine::TheMouse)
        engine::TheMouse->MoveTo({ kPointerX, kPointerY });
    else
        engine::MousePoint = { kPointerX, kPointerY };
    if (TheMenuHost)
        TheMenuHost->PlayInterfaceMusic();
    // Every return to this menu drops the network flag, so a finished multiplayer session does not
    // carry over into the next choice.
    game::NetworkGame = false;
}

void MainMenu::Update()
{
    // The buttons' states tested below come from this update, so it has to run first.
    kaMenu::Update();
    engine::TheScreen().Flip();
    // The order is a priority: if two buttons hold a click, the earlier one acts and the later one
    // is not looked at in this frame.
    for (const Which which : { kMultiPlayer, kSinglePlayer, kOptions, kQuit, kCredits }) {
        engine::Button* button = buttons_[which];
        // A click acts once the button's own update has taken it over, a frame after the press.
        if (button->Has(engine::Gadget::kClickTimer)) {
            // Select may already have switched screens, so the loop must not go on to the other
            // buttons.
            Select(which);
            return;
        }
        if (button->Has(engine::Gadget::kRollOnPending))
            PlaySound(kButtons[which].rollSound);
    }
}

void MainMenu::Select(Which which)
{
    const ButtonSpec& spec = kButtons[which];
    engine::Button* button = buttons_[which];
    // The click is consumed before anything else, so it cannot select again when the menu next
    // runs.
    button->ClearClick();
    if (which == kMultiPlayer || which == kSinglePlayer) {
        PlaySound(spec.selectSound);
    } else {
        // Only the three small buttons are rolled off here; the two game buttons keep their roll
        // state.
        button->RollOff();
        PlaySound(spec.selectSound);
    }
    // Quit leaves before the switch below, because its target is null. The quit state is set even
    // when there is no host to show the dialog.
    if (which == kQuit) {
        if (TheMenuHost)
            TheMenuHost->ShowExitDialog();
        engine::SetApplicationState(engine::kStateQuit);
        return;
    }
    if (which == kSinglePlayer)
        game::NetworkGame = false;
    // The game kind is stored after this screen is closed and before the next one opens, so the
    // new screen can read it. The assignment replaces all earlier goal flags: 0x10 for
    // multiplayer, 0x002 for single play. Options and Credits leave them alone.
    Deactivate();
    if (which == kMultiPlayer)
        game::GameSession().rules.goalFlags = kMultiplayerKind;
    else if (which == kSinglePlayer)
        game::GameSession().rules.goalFlags = kSinglePlayerKind;
    engine::SwitchToScreen(nullptr, spec.target);
}

} // namespace frontend
