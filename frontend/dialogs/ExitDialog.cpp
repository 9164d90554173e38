#include "frontend/dialogs/ExitDialog.h"

#include "engine/core/Engine.h"
#include "engine/ui/MenuBuilder.h"

namespace frontend {
namespace {

std::uint32_t Now()
{
    return engine::Engine::Platform().clock->Milliseconds();
}

} // namespace

ExitDialog::ExitDialog()
    : engine::kaDialogBox(nullptr)
{
    SetVisual(engine::MakeBackdrop("Backdrop", kPicture, false));
}

void ExitDialog::Open()
{
    openTime_ = Now();
    kaDialogBox::Open();
}

void ExitDialog::Update()
{
    kaDialogBox::Update();
    // Unsigned, so that a wrap of the clock while the picture shows does not keep it open.
    if (!IsClosed() && Now() - openTime_ > kShowMs)
        kaDialogBox::Close();
}

} // namespace frontend
