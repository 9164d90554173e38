/*
 * Keeps a checked value and derives the picture from it together with the enabled and hovered
 * state. A click takes several frames: Click starts the click animation, Update advances it, and
 * its end leads to ProcessClick, which flips the value and ends the click.
 */
#include "engine/ui/gadget/CheckBox.h"

#include "engine/ui/Object2D.h"

namespace engine {

bool CheckBox::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Gadget2D::IsKindOf(id);
}

ClassId CheckBox::GetClassId() const
{
    return kClassId;
}

const char* CheckBox::AnimForState() const
{
    // Disabled outranks hovered, so a checked box that is both shows "6", not "3".
    if (!IsEnabled())
        return checked_ ? kCheckedDisabledAnim : kUncheckedDisabledAnim;
    if (IsHovered())
        return checked_ ? kCheckedHoverAnim : kUncheckedHoverAnim;
    return checked_ ? kCheckedAnim : kUncheckedAnim;
}

void CheckBox::Update()
{
    if (!IsClicked()) {
        Gadget2D::Update();
        return;
    }
    RunClickTimer();
    // Without a visual there is nothing to wait for, so the box toggles on the first update after
    // the click.
    if (Visual() == nullptr || !Visual()->Advance())
        ProcessClick();
}

void CheckBox::Disable()
{
    Gadget2D::Disable();
    SetVisualAnim(AnimForState());
}

void CheckBox::Enable()
{
    Gadget2D::Enable();
    SetVisualAnim(checked_ ? kCheckedAnim : kUncheckedAnim);
}

void CheckBox::Hover()
{
    if (!IsEnabled())
        return;
    Gadget2D::Hover();
    SetVisualAnim(AnimForState());
}

void CheckBox::RollOff()
{
    if (!IsEnabled())
        return;
    Gadget2D::RollOff();
    SetVisualAnim(AnimForState());
}

void CheckBox::Click()
{
    if (!IsEnabled() || !IsHovered())
        return;
    Gadget2D::Click();
    SetVisualAnim(kClickAnim);
}

void CheckBox::ProcessClick()
{
    // Losing the hover or being disabled during the animation cancels the toggle.
    if (IsEnabled() && IsHovered()) {
        if (checked_)
            Uncheck();
        else
            Check();
    }
    // The click is cleared even when nothing toggled; otherwise Update would come back here every
    // frame.
    Gadget2D::ClearClick();
}

void CheckBox::Check()
{
    if (checked_)
        return;
    // The value changes first because AnimForState reads it.
    checked_ = true;
    SetVisualAnim(AnimForState());
}

void CheckBox::Uncheck()
{
    if (!checked_)
        return;
    checked_ = false;
    SetVisualAnim(AnimForState());
}

} // namespace engine
