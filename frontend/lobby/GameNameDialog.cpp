/*
 * Runs two dialog boxes: one edits a session name and a player count, the other closes itself
 * after a time. Both let the base class update first and stop if the box is closed by then, so a
 * closed box neither reacts to its gadgets nor counts time. The name lives in the edit field and
 * the count in playerCount_, and neither is reset on opening.
 */
#include "frontend/lobby/GameNameDialog.h"

#include "engine/core/FrameClock.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/EditField.h"
#include "frontend/lobby/BackdropButton.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"

#include <string>

namespace frontend {
namespace {

constexpr std::int32_t kCountX = 170;
constexpr std::int32_t kCountY = 110;

void PlayDialogSound(const char* key)
{
    engine::SoundManager().PlaySound(key, 0, true, true);
}

// Clicked in the last update: the click the button's own update has taken over.
bool DialogButtonPressed(const engine::Button* button)
{
    return button->Has(engine::Gadget::kClickTimer);
}

} // namespace

GameNameDialog::GameNameDialog(engine::kaMenu* owner)
    : engine::kaDialogBox(owner)
{
    SetVisual(engine::MakeBackdrop("Backdrop", "gamename.BMP", false));
    go_ = MakeBackdropButton("GoButton", 265, 90, "goroll.bmp", "godown.bmp");
    SetCloseButton(go_);
    // The arrows show only while pressed.
    decrease_ = engine::MakeButton("PlayerDecButton", { "ritearow.bmp" }, false,
        { { engine::Button::kNormalAnim, -1, { { "NONE", 157, 105 } } },
            { engine::Button::kHighlightAnim, -1, { { "NONE", 157, 105 } } },
            { engine::Button::kPressedAnim, -1, { { "0", 157, 105 } } } });
    increase_ = engine::MakeButton("PlayerIncButton", { "leftarow.bmp" }, false,
        { { engine::Button::kNormalAnim, -1, { { "NONE", 184, 105 } } },
            { engine::Button::kHighlightAnim, -1, { { "NONE", 184, 105 } } },
            { engine::Button::kPressedAnim, -1, { { "0", 184, 105 } } } });
    name_ = engine::WithName(new engine::EditField(), "SessionNameEditField");
    name_->SetRect({ 118, 40, 300, 60 });
    name_->SetMaxLength(kMaxNameLength);
    name_->SetText(kDefaultName);
    AddGadget(decrease_);
    AddGadget(increase_);
    AddGadget(name_);
}

void GameNameDialog::Activate()
{
    // One font serves the edit field and the count; Render leaves the count out when the lookup
    // gave none.
    font_ = engine::FontList().Find("LISTFONT");
    name_->SetFont(font_);
    kaDialogBox::Activate();
}

std::string GameNameDialog::SessionName() const
{
    std::string name = name_->Text();
    // Cuts one character at most, and a name that is just "_" stays whole: "Game_" gives "Game".
    if (name.size() > 1 && name.back() == '_')
        name.pop_back();
    return name;
}

void GameNameDialog::Update()
{
    kaDialogBox::Update();
    if (IsClosed())
        return;
    // A click takes precedence over a rollover, so one update plays one Go sound at most.
    if (DialogButtonPressed(go_))
        PlayDialogSound(game::kGoSelect);
    else if (go_->Has(engine::Gadget::kRollOnPending))
        PlayDialogSound(game::kGoRoll);
    // At the limits a press does nothing and plays nothing.
    if (DialogButtonPressed(increase_)) {
        // The click is used up even at the limit, so that one press counts once and is not seen
        // again in the next update.
        increase_->ClearClick();
        increase_->RollOff();
        if (playerCount_ < kMaxPlayers) {
            PlayDialogSound(game::kIncrement);
            // When kModemKind is the one multiplayer bit set, a press puts the count at 2 again,
            // so it cannot rise; otherwise 2 becomes 3 and 3 becomes 4.
            const bool modem = (game::GameSession().rules.goalFlags & game::Maze::kMultiplayerModes) == kModemKind;
            playerCount_ = modem ? kMinPlayers : playerCount_ + 1;
        }
    } else if (DialogButtonPressed(decrease_)) {
        decrease_->ClearClick();
        decrease_->RollOff();
        // The test keeps the unsigned count from falling below 2.
        if (playerCount_ > kMinPlayers) {
            PlayDialogSound(game::kDecrement);
            --playerCount_;
        }
    }
    if (name_->Changed())
        PlayDialogSound(game::kKeyClick);
}

void GameNameDialog::Render()
{
    kaDialogBox::Render();
    if (IsClosed())
        return;
    if (font_) {
        const engine::InclusiveRect r = GetRect();
        // The offsets count from the dialog's corner: with its left edge at 100 the number starts
        // at x 270.
        font_->DrawString(r.left + kCountX, r.top + kCountY, std::to_string(playerCount_), 0, nullptr);
    }
    // The pointer comes last so that it lies over the count.
    if (engine::TheMouse && engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->Render();
}

WaitingDialog::WaitingDialog()
    : engine::kaDialogBox(nullptr)
{
    SetVisual(engine::MakeBackdrop("Backdrop", "waiting.BMP", false));
}

void WaitingDialog::Open()
{
    waited_ = 0;
    kaDialogBox::Open();
}

void WaitingDialog::Update()
{
    kaDialogBox::Update();
    if (IsClosed())
        return;
    waited_ += engine::FrameTime;
    // Exactly 5000 is not enough: with frames of 100 the box closes at the 51st update, at 5100.
    if (waited_ > kCloseAfterMs)
        Close();
}

} // namespace frontend
