/*
 * Asks for a yes or no and keeps the answer for the caller to read once the dialog has closed.
 * Each opening starts from no, and just a click on yup_ seen by Update turns it into yes, so
 * closing by nope_ needs no code here.
 */
#include "frontend/dialogs/QuitDialog.h"

#include "engine/render/DisplayState.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/dialogs/DialogLayout.h"

namespace frontend {
namespace {

constexpr ButtonPlace kNopePlace { { 217, 87 }, { 108, 36 } };
constexpr ButtonPlace kYupPlace { { 5, 87 }, { 2, 36 } };

} // namespace

QuitDialog::QuitDialog()
    : engine::kaDialogBox(nullptr)
    , yup_(engine::MakeButton("YupButton", { "yup.bmp", "yup02.bmp" }, true,
          { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, -1, { { "0" } } },
              { engine::Button::kPressedAnim, -1, { { "1" } } } }))
    , nope_(engine::MakeButton("NopeButton", { "nope.bmp", "nope02.bmp" }, true,
          { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, 1, { { "0" } } },
              { engine::Button::kPressedAnim, 1, { { "1" } } } }))
{
    SetVisual(engine::MakeBackdrop("Backdrop", "quit.BMP", false));
    SetCloseButton(nope_);
    AddGadget(yup_);
}

void QuitDialog::Activate()
{
    kaDialogBox::Activate();
    SetPosition(0, 0);
    const bool small = engine::LowResolutionActive;
    Place(*nope_, kNopePlace, small);
    Place(*yup_, kYupPlace, small);
}

void QuitDialog::Open()
{
    answer_ = kNo;
    kaDialogBox::Open();
    yup_->RollOn();
}

void QuitDialog::Update()
{
    kaDialogBox::Update();
    // The base update may already have closed the dialog; a Yup click in that same update then
    // leaves the answer at no.
    if (!IsClosed() && yup_->Has(engine::Gadget::kClickTimer)) {
        // The click is used up before closing, so that it cannot answer the next opening.
        yup_->ClearClick();
        yup_->RollOff();
        answer_ = kYes;
        Close();
    }
}

} // namespace frontend
