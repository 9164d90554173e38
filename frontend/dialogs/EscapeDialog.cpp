/*
 * Builds the pause dialog, lays it out for the display in use and records how the player left it.
 * Open resets the answer to resume, Update changes it when a quit button is clicked, and the owner
 * reads Result after the dialog has closed. Resume needs no case of its own, since closing by it
 * leaves the answer as Open set it.
 */
#include "frontend/dialogs/EscapeDialog.h"

#include "engine/render/DisplayOptions.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/dialogs/DialogLayout.h"
#include "game/settings/GamePrefs.h"

namespace frontend {
namespace {

// The small places are listed because they are not plain halves: x goes from 50 to 25, but y goes
// from 64 to 27.
constexpr ButtonPlace kResumePlace { { 50, 64 }, { 25, 27 } };
constexpr ButtonPlace kQuitToMenuPlace { { 50, 155 }, { 25, 66 } };
constexpr ButtonPlace kQuitGamePlace { { 50, 251 }, { 25, 106 } };

engine::Button* MakeChoice(const char* name, const char* highlighted, const char* pressed)
{
    // Picture 0 is the highlighted one and picture 1 the pressed one; at rest the button shows
    // none.
    return engine::MakeButton(name, { highlighted, pressed }, true,
        { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, 1, { { "0" } } },
            { engine::Button::kPressedAnim, 1, { { "1" } } } });
}

} // namespace

// Resume has a third picture because it can be disabled, unlike the two quit buttons.
EscapeDialog::EscapeDialog()
    : engine::kaDialogBox(nullptr)
    , resume_(engine::MakeButton("ResumeGameButton", { "resume01.bmp", "resume02.bmp", "resume03.bmp" }, true,
          { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, 1, { { "0" } } },
              { engine::Button::kPressedAnim, 1, { { "1" } } }, { engine::Button::kDisabledAnim, 1, { { "2" } } } }))
    , quitToMenu_(MakeChoice("QuitToMenuButton", "menu01.bmp", "menu02.bmp"))
    , quitGame_(MakeChoice("QuitGameButton", "game01.bmp", "game02.bmp"))
{
    SetVisual(engine::MakeBackdrop("Backdrop", "escape.BMP", true));
    SetCloseButton(resume_);
    AddGadget(quitToMenu_);
    AddGadget(quitGame_);
}

void EscapeDialog::Activate()
{
    kaDialogBox::Activate();
    SetPosition(0, 0);
    const bool small = engine::TheDisplayOptions.lowResolution || game::GamePreferences().lowResolution != 0;
    Place(*resume_, kResumePlace, small);
    Place(*quitToMenu_, kQuitToMenuPlace, small);
    Place(*quitGame_, kQuitGamePlace, small);
}

void EscapeDialog::Open()
{
    // Without this, a reopened dialog would still hold the quit answer of its last use.
    result_ = EscapeDialogResult::kResume;
    kaDialogBox::Open();
    resume_->RollOn();
}

void EscapeDialog::Update()
{
    kaDialogBox::Update();
    // The base update may just have closed the dialog; a quit click is then ignored and the answer
    // stays.
    if (IsClosed())
        return;
    // Quit game is tested first.
    for (const auto& [button, result] : { std::pair { quitGame_, EscapeDialogResult::kQuitGame },
             std::pair { quitToMenu_, EscapeDialogResult::kQuitToMenu } }) {
        if (button->Has(engine::Gadget::kClickTimer)) {
            // Click and highlight are cleared before closing, so that neither is still there when
            // the dialog opens again.
            button->ClearClick();
            button->RollOff();
            result_ = result;
            Close();
            return;
        }
    }
}

} // namespace frontend
