/*
 * Asks whether to skip a maze and keeps the answer for the caller to read after the dialog has
 * closed. The base dialog handles the refusing button as its close button, while Update here
 * handles the skip button and plays the sounds for both.
 */
#include "frontend/menus/ContinueDialog.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/gadget/Button.h"
#include "game/files/SoundKeys.h"

namespace frontend {
namespace {

void PlaySound(const char* key)
{
    engine::SoundManager().PlaySound(key, 0, true, true);
}

} // namespace

ContinueDialog::ContinueDialog(engine::kaMenu* owner)
    : engine::kaDialogBox(owner)
    , skip_(engine::MakeButton("SkipMazeButton", { "conty1.bmp", "conty2.bmp" }, false,
          { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, 1, { { "0" } } },
              { engine::Button::kPressedAnim, 1, { { "1" } } } }))
    , dontSkip_(engine::MakeButton("DontSkipButton", { "contn1.bmp", "contn2.bmp" }, false,
          { { engine::Button::kNormalAnim, -1, { { "NONE" } } },
              { engine::Button::kHighlightAnim, 1, { { "0", 0, 3 } } },
              { engine::Button::kPressedAnim, 1, { { "1" } } } }))
{
    SetVisual(engine::MakeBackdrop("Backdrop", "continue.BMP", true));
    skip_->SetPosition(75, 259);
    dontSkip_->SetPosition(196, 256);
    SetCloseButton(dontSkip_);
    AddGadget(skip_);
}

void ContinueDialog::Open()
{
    // Reset on each opening, so closing by any way other than the skip button counts as a refusal.
    result_ = kDontSkip;
    kaDialogBox::Open();
    skip_->RollOn();
}

void ContinueDialog::Update()
{
    // The base update may close the dialog, and comparing before and after reveals it. A skip
    // closes it further down, outside this comparison, so it never gets the back sound.
    const bool wasOpen = !IsClosed();
    kaDialogBox::Update();
    if (wasOpen && IsClosed())
        PlaySound(game::kBackSelect);
    else if (dontSkip_->Has(engine::Gadget::kRollOnPending))
        PlaySound(game::kBackRoll);
    if (IsClosed())
        return;
    if (skip_->Has(engine::Gadget::kClickTimer)) {
        engine::SoundManager().PlayFile(engine::AudioFolder.c_str(), kSkipVoice, engine::Sound::kVoice, true, true);
        // The click is cleared before closing, so that it cannot answer the question at the next
        // opening.
        skip_->ClearClick();
        skip_->RollOff();
        result_ = kSkip;
        Close();
    } else if (skip_->Has(engine::Gadget::kRollOnPending)) {
        PlaySound(game::kGoRoll);
    }
}

} // namespace frontend
