/*
 * Assembles an error dialog from a backdrop, an OK button and one font, centres it and hands it
 * back as a raw pointer. RunMessageFrame then drives such a dialog one frame at a time through the
 * unique_ptr that owns it. Once it has returned true that pointer is empty, so the caller must
 * stop calling it for this box.
 */
#include "frontend/lobby/NetworkMessage.h"

#include "engine/core/DebugTrace.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/kaMessageDialog.h"

#include <string>

namespace frontend {

engine::kaMessageDialog* MakeNetworkMessage(
    const char* dialogName, const char* title, const char* text, const char* fontName)
{
    auto* backdrop = engine::MakeVisual({ { "0", "Error.bmp" } }, 0, 0);
    backdrop->SetName("SessionLostBackdrop");
    auto* ok
        = engine::MakeButton("SessionLostOkButton", { "gobutn0.bmp", "gobutn1.bmp", "gobutn2.bmp", "gobutn0.bmp" });
    auto* dialog = new engine::kaMessageDialog(nullptr);
    dialog->SetName(dialogName);
    engine::Font* font = engine::FontList().Find(fontName);
    // A name that the list does not hold leaves the font null, and the dialog then gets null for
    // both of its fonts.
    if (font)
        font->Activate();
    dialog->titleFont = font;
    dialog->messageFont = font;
    dialog->SetBackdrop(backdrop);
    dialog->SetOkButton(ok);
    dialog->Activate();
    dialog->SetTitle(title);
    dialog->SetText(text);
    const engine::Screen& screen = engine::TheScreen();
    // Half of the space left over on each axis: a 640-wide screen and a 400-wide backdrop give x =
    // 120.
    dialog->MoveTo((static_cast<std::int32_t>(screen.width) - backdrop->GetWidth()) / 2,
        (static_cast<std::int32_t>(screen.height) - backdrop->GetHeight()) / 2);
    ok->RollOn();
    engine::DebugTrace(std::string("message ") + title);
    return dialog;
}

engine::kaMessageDialog* ShowNetworkMessage(const char* title, const char* text)
{
    return MakeNetworkMessage("Session Lost Dialog", title, text, "HUDFONT");
}

bool RunMessageFrame(std::unique_ptr<engine::kaMessageDialog>& box)
{
    box->Update();
    if (box->IsDone()) {
        // Deleted before the return, so the closing frame neither renders nor flips.
        box.reset();
        return true;
    }
    box->Render();
    engine::TheScreen().Flip();
    return false;
}

} // namespace frontend
