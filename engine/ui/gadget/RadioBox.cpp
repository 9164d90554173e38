/*
 * Makes a group of check boxes exclusive after the fact: the boxes handle their own input in the
 * base Update, then their checked state is compared with the remembered selection. A checked box
 * that is not the selection takes its place, and the old one is unchecked. The casts to CheckBox
 * rely on both add methods refusing other gadgets.
 */
#include "engine/ui/gadget/RadioBox.h"

#include "engine/ui/gadget/CheckBox.h"

namespace engine {

bool RadioBox::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || GadgetMgr::IsKindOf(id);
}

ClassId RadioBox::GetClassId() const
{
    return kClassId;
}

std::uint32_t RadioBox::AddGadget(Gadget* child)
{
    if (child == nullptr || !child->IsKindOf(CheckBox::kClassId))
        return Count();
    return GadgetMgr::AddGadget(child);
}

std::uint32_t RadioBox::AddGadgetFirst(Gadget* child)
{
    if (child == nullptr || !child->IsKindOf(CheckBox::kClassId))
        return Count();
    return GadgetMgr::AddGadgetFirst(child);
}

void RadioBox::Update()
{
    GadgetMgr::Update();
    for (Gadget* child = Head(); child; child = child->Next()) {
        auto* box = static_cast<CheckBox*>(child);
        if (box->IsChecked() && box != selected_) {
            if (selected_)
                selected_->Uncheck();
            selected_ = box;
            break;
        }
    }
    if (!selectionRequired || AnyChecked())
        return;
    // The remembered box is checked again, or the first one when none is remembered or it is no
    // longer a child. An empty group stays without a selection.
    if (selected_ == nullptr || IndexOf(selected_) < 0)
        selected_ = static_cast<CheckBox*>(Head());
    if (selected_)
        selected_->Check();
}

void RadioBox::SetSelection(std::uint32_t index)
{
    auto* box = static_cast<CheckBox*>(At(index));
    if (box == nullptr)
        return;
    // Clearing also resets selected_, so it has to come before the assignment.
    ClearSelection();
    selected_ = box;
    box->Check();
}

CheckBox* RadioBox::GetSelected() const
{
    return selected_ && selected_->IsChecked() ? selected_ : nullptr;
}

std::uint32_t RadioBox::GetSelectedIndex() const
{
    const std::int32_t index = IndexOf(selected_);
    return index < 0 ? 0 : static_cast<std::uint32_t>(index);
}

void RadioBox::ClearSelection()
{
    ForEachChild([](Gadget* child) { static_cast<CheckBox*>(child)->Uncheck(); });
    // While selectionRequired is set, the next Update checks the first box unless another is
    // checked by then.
    selected_ = nullptr;
}

bool RadioBox::AnyChecked() const
{
    for (const Gadget* child = Head(); child; child = child->Next()) {
        if (static_cast<const CheckBox*>(child)->IsChecked())
            return true;
    }
    return false;
}

} // namespace engine
