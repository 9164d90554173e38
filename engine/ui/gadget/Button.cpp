/*
 * Pairs changes of interaction state with pictures: the base class handles the change first, then
 * the visual switches to the matching animation. While the button is disabled, roll and click
 * changes are dropped before either step, so the disabled picture stays until Enable.
 */
#include "engine/ui/gadget/Button.h"

namespace engine {

Button* Button::ConstructFromFile(File& file)
{
    auto* button = new Button();
    // Parsing happens before the pointer is handed out, and the caller owns the new button.
    button->Gadget2D::ParseText(file);
    return button;
}

bool Button::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Gadget2D::IsKindOf(id);
}

ClassId Button::GetClassId() const
{
    return kClassId;
}

void Button::Disable()
{
    Gadget2D::Disable();
    SetVisualAnim(kDisabledAnim);
}

void Button::Enable()
{
    Gadget2D::Enable();
    SetVisualAnim(kNormalAnim);
}

void Button::RollOn()
{
    if (!IsEnabled())
        return;
    Gadget2D::RollOn();
    SetVisualAnim(kHighlightAnim);
}

void Button::RollOff()
{
    if (!IsEnabled())
        return;
    Gadget2D::RollOff();
    SetVisualAnim(kNormalAnim);
}

void Button::Click()
{
    if (!IsEnabled())
        return;
    Gadget2D::Click();
    SetVisualAnim(kPressedAnim);
}

void Button::ClearClick()
{
    if (!IsEnabled())
        return;
    Gadget2D::ClearClick();
    SetVisualAnim(kNormalAnim);
}

} // namespace engine
