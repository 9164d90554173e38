/*
 * Runs a panel that borrows its owner screen's picture and cursor while it is open. Open and Close
 * switch closed_ and the owner's drawCursor together, and Update and Render do nothing while
 * closed_ is set. The close button is held apart from the child gadgets, so each step that reaches
 * the children has to handle it separately.
 */
#include "engine/ui/gadget/kaDialogBox.h"

#include "engine/input/Mouse.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/kaMenu.h"

namespace engine {

kaDialogBox::kaDialogBox(kaMenu* owner)
    : owner_(owner)
{
}

kaDialogBox::~kaDialogBox()
{
    // Gives cursor drawing back to the owner, which therefore has to outlive the dialog.
    kaDialogBox::Close();
    delete closeButton_;
}

bool kaDialogBox::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || GadgetMgr::IsKindOf(id);
}

ClassId kaDialogBox::GetClassId() const
{
    return kClassId;
}

void kaDialogBox::SetCloseButton(Gadget2D* button)
{
    // Setting the same button again must not delete it; setting null deletes the old one and
    // leaves none.
    if (button != closeButton_)
        delete closeButton_;
    closeButton_ = button;
}

void kaDialogBox::Open()
{
    closed_ = false;
    if (closeButton_)
        closeButton_->RollOff();
    // Render draws the owner first, so its cursor would otherwise appear a second time, beneath
    // the panel.
    if (owner_)
        owner_->drawCursor = false;
}

void kaDialogBox::Close()
{
    closed_ = true;
    if (owner_)
        owner_->drawCursor = true;
}

void kaDialogBox::Activate()
{
    if (closeButton_)
        closeButton_->Activate();
    GadgetMgr::Activate();
}

void kaDialogBox::Deactivate()
{
    if (closeButton_)
        closeButton_->Deactivate();
    GadgetMgr::Deactivate();
}

void kaDialogBox::Update()
{
    if (closed_)
        return;
    if (closeButton_) {
        closeButton_->Update();
        if (closeButton_->IsClicked()) {
            closeButton_->ClearClick();
            Close();
        }
    }
    // A close just above does not cut this call short: children and cursor still get this last
    // update.
    GadgetMgr::Update();
    if (Cursor* cursor = ShownCursor())
        cursor->Update();
}

void kaDialogBox::Render()
{
    if (closed_)
        return;
    if (owner_)
        owner_->Render();
    GadgetMgr::Render();
    if (closeButton_)
        closeButton_->Render();
    if (Cursor* cursor = ShownCursor())
        cursor->Render();
}

void kaDialogBox::SetPosition(std::int32_t x, std::int32_t y)
{
    const InclusiveRect here = GetRect();
    const std::int32_t dx = x - here.left;
    const std::int32_t dy = y - here.top;
    auto move = [dx, dy](Gadget* gadget) {
        if (gadget == nullptr || !gadget->IsKindOf(Gadget2D::kClassId))
            return;
        auto* g2d = static_cast<Gadget2D*>(gadget);
        const InclusiveRect r = g2d->GetRect();
        g2d->SetPosition(r.left + dx, r.top + dy);
        // A gadget whose pictures are drawn at an offset from its position (a button placed by
        // its frames) has its rectangle that far from where it was put: it is put back by as much,
        // so that every child moves exactly as far as the dialog.
        const InclusiveRect moved = g2d->GetRect();
        // For example, a child meant for left 160 whose rectangle lands at 163 is set again to 2 *
        // 160 - 163 = 157, and the same shift of 3 brings it to 160.
        if (moved.left != r.left + dx || moved.top != r.top + dy)
            g2d->SetPosition(2 * (r.left + dx) - moved.left, 2 * (r.top + dy) - moved.top);
    };
    move(closeButton_);
    ForEachChild(move);
    // The panel itself goes last; the qualified call avoids entering this override again.
    Gadget2D::SetPosition(x, y);
}

} // namespace engine
