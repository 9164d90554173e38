/*
 * Converts between a value and the thumb's pixel offset on the track, and lets the mouse drive it.
 * Update turns a drag or a click into an offset for SetValueFromOffset, which sets the value and
 * calls SetValue; ShowValue then clamps the value and derives thumbOffset_ from it. The Render of
 * SliderH and SliderV reads that offset to place the thumb before drawing it, so a changed value
 * shows at the next Render. Code that writes value, minimum or maximum directly has to call
 * SetValue or ShowValue afterwards.
 */
#include "engine/ui/gadget/Slider.h"

#include "engine/input/Mouse.h"
#include "engine/ui/gadget/GadgetInput.h"

#include <algorithm>

namespace engine {
namespace {

std::int32_t WidthOf(const InclusiveRect& r)
{
    return r.right - r.left;
}

std::int32_t HeightOf(const InclusiveRect& r)
{
    return r.bottom - r.top;
}

} // namespace

bool Slider::IsKindOf(std::uint32_t id) const
{
    // Only the low 16 bits are compared, so an id with other high bits still matches here.
    return (id & 0xFFFF) == kClassId || GadgetMgr::IsKindOf(id);
}

ClassId Slider::GetClassId() const
{
    return kClassId;
}

Gadget2D* Slider::GetThumb() const
{
    Gadget* thumb = FindGadget(kThumbName);
    return thumb && thumb->IsKindOf(Gadget2D::kClassId) ? static_cast<Gadget2D*>(thumb) : nullptr;
}

void Slider::SetValue()
{
    ShowValue();
    // PlaceThumb writes MousePoint, which during a drag would pull the pointer away from the
    // user's hand.
    if (!dragging_)
        PlaceThumb();
}

void Slider::ShowValue()
{
    if (maximum <= minimum) {
        value = minimum;
        thumbOffset_ = 0;
    } else {
        // A track from 100 to 204 with a thumb of 20 leaves 104 - 20 - 4 = 80 pixels, so value 5
        // of 0..10 gives offset 40. A track too short for the thumb gives room 0 and offset 0.
        const std::int32_t room = std::max(0, GetTrackEnd() - GetTrackStart() - GetThumbLength() - kEndMargin);
        value = std::clamp(value, minimum, maximum);
        thumbOffset_ = static_cast<std::int32_t>(
            static_cast<double>(value - minimum) / static_cast<double>(maximum - minimum) * room);
    }
}

void Slider::Increment()
{
    ++value;
    SetValue();
}

void Slider::Decrement()
{
    --value;
    SetValue();
}

void Slider::SetValueFromOffset(std::int32_t offset)
{
    // Unlike in ShowValue, kEndMargin is not taken off: with the same track the room is 84, and
    // offset 42 of 84 gives value 5 of 0..10. The fraction is cut off, so offset 80 gives 9.
    const std::int32_t room = GetTrackEnd() - GetTrackStart() - GetThumbLength();
    if (room <= 0 || maximum <= minimum) {
        value = minimum;
    } else {
        offset = std::clamp(offset, 0, room);
        value = static_cast<std::int32_t>(
                    static_cast<double>(offset) / static_cast<double>(room) * (static_cast<double>(maximum) - minimum))
            + minimum;
    }
    SetValue();
}

std::uint32_t Slider::GetPixelsPerStep() const
{
    const auto track = static_cast<std::uint32_t>(GetTrackEnd() - GetTrackStart());
    const auto range = static_cast<std::uint32_t>(maximum - minimum);
    return range == 0 ? 0 : track / range;
}

void Slider::Update()
{
    GadgetMgr::Update();
    Gadget2D* thumb = GetThumb();
    if (thumb == nullptr)
        return;
    // The call that starts a drag only records where the thumb stood; movement counts from the
    // next Update on.
    if (!dragging_ && thumb->IsClicked()) {
        dragging_ = true;
        dragDistance_ = 0;
        dragStart_ = thumbOffset_;
        return;
    }
    if (dragging_) {
        if (gadgetinput::DragHeld()) {
            // The distance is summed from the start of the drag and not added to the current
            // thumbOffset_, so the rounding to whole values cannot build up.
            dragDistance_ += GetMouseDelta();
            SetValueFromOffset(dragStart_ + dragDistance_);
        } else {
            // Cleared before the value is set, so that SetValue puts the pointer back onto the
            // thumb when the drag ends.
            dragging_ = false;
            thumb->ClearClick();
            SetValueFromOffset(dragStart_ + dragDistance_);
            dragDistance_ = 0;
        }
        return;
    }
    if (IsClicked())
        SetValueFromOffset(GetMousePos() - GetTrackStart());
}

bool SliderH::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Slider::IsKindOf(id);
}

ClassId SliderH::GetClassId() const
{
    return kClassId;
}

void SliderH::Render()
{
    GadgetMgr::Render();
    Gadget2D* thumb = GetThumb();
    if (thumb == nullptr)
        return;
    const InclusiveRect slider = Gadget2D::GetRect();
    const InclusiveRect knob = thumb->GetRect();
    std::int32_t dy = (HeightOf(slider) - HeightOf(knob)) / 2;
    if (dy < 0 || dy > WidthOf(slider) / 2)
        dy = 0;
    thumb->SetPosition(GetTrackStart() + ThumbOffset(), slider.top + dy);
    thumb->Render();
}

void SliderH::PlaceThumb()
{
    const Gadget2D* thumb = GetThumb();
    if (thumb == nullptr)
        return;
    const InclusiveRect knob = thumb->GetRect();
    MousePoint.x = GetTrackStart() + ThumbOffset() + WidthOf(knob) / 2;
    MousePoint.y = Gadget2D::GetRect().top + HeightOf(knob) / 2;
}

bool SliderV::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Slider::IsKindOf(id);
}

ClassId SliderV::GetClassId() const
{
    return kClassId;
}

void SliderV::Render()
{
    GadgetMgr::Render();
    Gadget2D* thumb = GetThumb();
    if (thumb == nullptr)
        return;
    const InclusiveRect slider = VisualRect();
    const InclusiveRect knob = thumb->GetRect();
    // Half the spare width centres the thumb: 30 against 20 gives 5. A thumb wider than the slider
    // gives a negative offset and is aligned to the left edge instead.
    std::int32_t dx = (WidthOf(slider) - WidthOf(knob)) / 2;
    if (dx < 0 || dx > WidthOf(slider))
        dx = 0;
    thumb->SetPosition(slider.left + dx, GetTrackStart() + ThumbOffset() + 1);
    thumb->Render();
}

void SliderV::PlaceThumb()
{
    const Gadget2D* thumb = GetThumb();
    if (thumb == nullptr)
        return;
    const InclusiveRect knob = thumb->GetRect();
    MousePoint.x = VisualRect().left + WidthOf(knob) / 2;
    MousePoint.y = GetTrackStart() + ThumbOffset() + HeightOf(knob) / 2;
}

} // namespace engine
