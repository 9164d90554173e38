/*
 * Builds the single-player choice screen and turns a click on one of its three buttons into a
 * sound, a game kind and a change of screen. The buttons and the kChoices table share one index,
 * the Which enum, so Update walks both together. The game kind goes into the session's rules
 * before the switch, so it is in place when the next screen starts.
 */
#include "frontend/menus/SingleGamesMenu.h"

#include "engine/render/Screen.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/menus/MenuButtons.h"
#include "frontend/menus/MenuCursor.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"

namespace frontend {
namespace {

// One row of the table that Update reads beside buttons_. The rows must keep the order of Which:
// swapping two of them would give each button the other's sounds and target.
struct Choice {
    const char* rollSound;
    const char* selectSound;
    const char* target;
    // The game kind the choice sets; 0 keeps the kind.
    std::uint32_t gameKind;
};

// In the order of the screen's buttons.
constexpr std::array<Choice, 3> kChoices = { {
    { game::kOvalRoll, game::kOvalSelect2, game::screen::kLevelList, game::Maze::kSeries },
    { game::kOvalRoll, game::kOvalSelect2, game::screen::kComputerPlayers, game::Maze::kSingleTournament },
    { game::kBackRoll, game::kBackSelect, game::screen::kEnterName, 0 },
} };

// The position travels in the frames, each at (178, y), so no SetPosition call is needed and the
// ovals differ in height alone.
engine::Button* MakeOvalButton(const char* name, const char* highlighted, const char* pressed, std::int32_t y)
{
    constexpr std::int32_t x = 178;
    return engine::MakeButton(name, { highlighted, pressed }, true,
        { { engine::Button::kNormalAnim, 0, { { "NONE", x, y, 100 } } },
            { engine::Button::kHighlightAnim, 0, { { "0", x, y } } },
            { engine::Button::kPressedAnim, 0, { { "1", x, y } } } });
}

} // namespace

SingleGamesMenu::SingleGamesMenu()
    : engine::kaMenu(game::screen::kSingleGames)
{
    Backdrops().Append(engine::MakeBackdrop("SingleGamesBackdrop", "PS42B000.BMP", false));
    buttons_[kSeries] = MakeOvalButton("TOTWButton", "PS43B010.bmp", "PS43B020.bmp", 155);
    buttons_[kTournament] = MakeOvalButton("TournamentButton", "PS44B010.bmp", "PS44B020.bmp", 252);
    buttons_[kBack] = MakeBackButton();
    // Each goes in front of the chain: Tab runs series, tournament, Back.
    for (const Which which : { kBack, kTournament, kSeries })
        AddGadget(buttons_[which]);
}

void SingleGamesMenu::Activate()
{
    SelectMenuCursor();
    kaMenu::Activate();
}

void SingleGamesMenu::Update()
{
    kaMenu::Update();
    // The frame is flipped before the clicks are examined, so a switch of screen starts after this
    // one has been presented.
    engine::TheScreen().Flip();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        engine::Button* button = buttons_[i];
        const Choice& choice = kChoices[i];
        if (TakeClick(*button, choice.selectSound, choice.rollSound)) {
            // A non-zero kind replaces the whole of goalFlags, so no bits of an earlier choice
            // remain. Back has 0 and leaves the field as it was.
            if (choice.gameKind != 0)
                game::GameSession().rules.goalFlags = choice.gameKind;
            engine::SwitchToScreen(this, choice.target);
            // Returning at once keeps a second button from starting another switch in the same
            // update.
            return;
        }
    }
}

} // namespace frontend
