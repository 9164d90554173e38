/*
 * Adds arrow stepping and hold-to-scroll to a vertical slider. The arrows are looked up by name
 * among the children on each use, and the track is what remains of the bar between them. Update
 * runs the slider first, then lets a clicked arrow step the value and record the thumb offset as
 * the starting point from which Hold later scrolls.
 */
#include "engine/ui/gadget/ScrollbarV.h"

#include "engine/input/Mouse.h"
#include "engine/ui/gadget/GadgetInput.h"

namespace engine {

bool ScrollbarV::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || SliderV::IsKindOf(id);
}

ClassId ScrollbarV::GetClassId() const
{
    return kClassId;
}

Gadget2D* ScrollbarV::Child(const char* name) const
{
    Gadget* child = FindGadget(name);
    return child && child->IsKindOf(Gadget2D::kClassId) ? static_cast<Gadget2D*>(child) : nullptr;
}

Gadget2D* ScrollbarV::GetUpArrow() const
{
    return Child(kUpArrowName);
}

Gadget2D* ScrollbarV::GetDownArrow() const
{
    return Child(kDownArrowName);
}

InclusiveRect ScrollbarV::GetRect() const
{
    InclusiveRect track = VisualRect();
    const Gadget2D* up = GetUpArrow();
    const Gadget2D* down = GetDownArrow();
    const std::int32_t gap = static_cast<std::int32_t>(arrowGap);
    const InclusiveRect upRect = up ? up->GetRect() : InclusiveRect {};
    const InclusiveRect downRect = down ? down->GetRect() : InclusiveRect {};
    // A bar from 100 to 300 with arrows 16 high and a gap of 3 has a track from 119 to 281. A
    // missing arrow counts as no height, but its gap is still taken off.
    track.top += upRect.bottom - upRect.top + gap;
    const std::int32_t lower = downRect.bottom - downRect.top + gap;
    if (track.bottom >= lower)
        track.bottom -= lower;
    return track;
}

std::int32_t ScrollbarV::GetMouseDelta() const
{
    return MouseDelta.y;
}

std::int32_t ScrollbarV::GetMousePos() const
{
    return MousePoint.y;
}

std::int32_t ScrollbarV::GetThumbLength() const
{
    const Gadget2D* thumb = GetThumb();
    if (thumb == nullptr)
        return 0;
    const InclusiveRect r = thumb->GetRect();
    return r.bottom - r.top;
}

void ScrollbarV::SetPosition(std::int32_t x, std::int32_t y)
{
    Gadget2D* up = GetUpArrow();
    Gadget2D* down = GetDownArrow();
    if (up == nullptr || down == nullptr)
        return;
    const InclusiveRect track = GetRect();
    const InclusiveRect upRect = up->GetRect();
    // Half the difference in width centres the arrows across the track: 20 and 16 shift them by 2.
    const std::int32_t dx = ((track.right - track.left) - (upRect.right - upRect.left)) / 2;
    Gadget2D::SetPosition(x, y);
    const std::int32_t gap = static_cast<std::int32_t>(arrowGap);
    up->SetPosition(x + dx, y + gap);
    // GetRect is asked again because the track has moved with the bar; the down arrow starts where
    // the track ends.
    down->SetPosition(x + dx, GetRect().bottom);
}

void ScrollbarV::Update()
{
    Slider::Update();
    Gadget2D* up = GetUpArrow();
    Gadget2D* down = GetDownArrow();
    if (up == nullptr || down == nullptr)
        return;
    if (up->IsClicked()) {
        Decrement();
        holdDistance_ = 0;
        SetDragStart(ThumbOffset());
        return;
    }
    if (down->IsClicked()) {
        Increment();
        holdDistance_ = 0;
        SetDragStart(ThumbOffset());
        return;
    }
    if (up->Has(kClickTimer))
        Hold(*up, -1);
    else if (down->Has(kClickTimer))
        Hold(*down, 1);
}

void ScrollbarV::Hold(Gadget2D& arrow, std::int32_t direction)
{
    if (!gadgetinput::DragHeld()) {
        arrow.ClearClick();
        return;
    }
    holdDistance_ += direction;
    const auto step = static_cast<std::int32_t>(GetPixelsPerStep());
    // Multiplying by the direction drops the sign for the up arrow. With a step of 4 pixels, the
    // first four held frames only count, and the fifth sets the value for an offset 5 pixels from
    // the start.
    if (holdDistance_ * direction > step)
        SetValueFromOffset(DragStart() + holdDistance_);
}

} // namespace engine
