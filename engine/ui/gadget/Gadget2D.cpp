/*
 * Runs a visual-backed gadget as a small per-frame state machine: Update acts on one state at a
 * time, first clicked, then roll-on pending, then hovered, and otherwise looks for the pointer.
 * Drawing, activation and placement are forwarded to the owned visual and do nothing without one.
 * IsMouseOver joins the hit test to the cursor, and RollOn moves the pointer onto the gadget so
 * that the next hit test agrees with the focus.
 */
#include "engine/ui/gadget/Gadget2D.h"

#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/GadgetInput.h"

namespace engine {

std::int32_t CentredOffset(std::int64_t extent, std::int64_t size)
{
    // The spare room is halved and rounded down: 640 and 201 give 219, while 640 and 800 give 0.
    return extent > size ? static_cast<std::int32_t>((extent - size) / 2) : 0;
}

Gadget2D::~Gadget2D()
{
    delete visual_;
}

bool Gadget2D::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Gadget::IsKindOf(id);
}

ClassId Gadget2D::GetClassId() const
{
    return kClassId;
}

void Gadget2D::ParseText(File& file)
{
    static constexpr const char* kWords[] = { kAnimationWord, nullptr };
    const KeywordTable keywords(kWords);
    int index = 0;
    while (keywords.Read(file, index)) {
        if (index == 0) {
            // Later entries go to the same visual instead of replacing it.
            if (visual_ == nullptr)
                visual_ = new Object2D();
            visual_->ParseText(file);
        } else if (index != KeywordTable::kOpenBrace) {
            file.SyntaxError("Unknown word in a gadget block: " + TokenBuffer);
        }
    }
}

void Gadget2D::Activate()
{
    if (visual_)
        visual_->Activate();
}

void Gadget2D::Deactivate()
{
    if (visual_)
        visual_->Deactivate();
}

void Gadget2D::Update()
{
    // The timer runs even while the gadget is disabled.
    RunClickTimer();
    if (!IsEnabled())
        return;
    if (Has(kClicked)) {
        ProcessClick();
        return;
    }
    if (Has(kRollOnPending)) {
        Hover();
        return;
    }
    if (Has(kHovered)) {
        bool backwards = false;
        if (gadgetinput::ClickPressed())
            Click();
        else if (gadgetinput::TabPressed(backwards))
            backwards ? FocusPrevious() : FocusNext();
        else if (!IsMouseOver())
            RollOff();
        return;
    }
    if (IsMouseOver())
        RollOn();
}

void Gadget2D::RollOn()
{
    if (!IsEnabled())
        return;
    Gadget::RollOn();
    // Without this, a gadget focused while the pointer is elsewhere would fail the IsMouseOver
    // test in its hovered state and roll off again.
    PlacePointer();
}

void Gadget2D::PlacePointer() const
{
    if (IsMouseOver())
        return;
    const InclusiveRect r = GetRect();
    // A rectangle from (10, 20) to (110, 60) puts the pointer at (60, 55); one without height uses
    // its top edge.
    MousePoint.x = r.left + (r.right - r.left) / 2;
    MousePoint.y = r.bottom > r.top ? r.top + (r.bottom - r.top - kPointerAboveBottom) : r.top;
}

void Gadget2D::SetVisual(Object2D* visual)
{
    // Setting the visual that is already owned must not delete it.
    if (visual == visual_)
        return;
    delete visual_;
    visual_ = visual;
}

void Gadget2D::SetVisualAnim(std::string_view name)
{
    if (visual_)
        visual_->SetAnim(name);
}

void Gadget2D::Render()
{
    if (visual_)
        visual_->Draw(nullptr);
}

void Gadget2D::SetPosition(std::int32_t x, std::int32_t y)
{
    if (visual_)
        visual_->SetPosition(x, y);
}

void Gadget2D::CenterOnScreen()
{
    const InclusiveRect r = GetRect();
    const Screen& screen = TheScreen();
    // The edges are widened to 64 bits before subtracting, so extreme coordinates cannot overflow.
    SetPosition(CentredOffset(screen.width, std::int64_t { r.right } - r.left),
        CentredOffset(screen.height, std::int64_t { r.bottom } - r.top));
}

InclusiveRect Gadget2D::GetRect() const
{
    if (visual_ == nullptr)
        return {};
    const platform::SurfaceRect r = visual_->GetRect();
    return { r.left, r.top, r.right, r.bottom };
}

bool Gadget2D::IsMouseOver() const
{
    if (!IsEnabled() || TheMouse == nullptr)
        return false;
    Cursor* cursor = TheMouse->CurrentCursor;
    if (cursor == nullptr || !cursor->IsVisible())
        return false;
    if (!GetRect().ContainsPoint(MousePoint.x, MousePoint.y))
        return false;
    cursor->SetOverGadget();
    return true;
}

} // namespace engine
