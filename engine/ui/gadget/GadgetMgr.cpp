/*
 * Keeps child gadgets in a doubly linked list threaded through the children themselves and passes
 * widget calls on to them. State changes and drawing reach the manager's own Gadget2D part first;
 * Update reaches the children first, so that a child can take the hover before the manager looks
 * for it. Head, tail and count have to change together, which the add, remove and delete methods
 * see to.
 */
#include "engine/ui/gadget/GadgetMgr.h"

namespace engine {

GadgetMgr::~GadgetMgr()
{
    // The qualified call stays in this class, because the derived part of the object is already
    // destroyed here.
    GadgetMgr::DeleteGadgets();
}

bool GadgetMgr::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Gadget2D::IsKindOf(id);
}

ClassId GadgetMgr::GetClassId() const
{
    return kClassId;
}

void GadgetMgr::Activate()
{
    Gadget2D::Activate();
    ForEachChild([](Gadget* child) { child->Activate(); });
}

void GadgetMgr::Deactivate()
{
    Gadget2D::Deactivate();
    ForEachChild([](Gadget* child) { child->Deactivate(); });
}

void GadgetMgr::Update()
{
    ForEachChild([](Gadget* child) { child->Update(); });
    if (!AnyHovered())
        Gadget2D::Update();
}

void GadgetMgr::ResetState()
{
    Gadget2D::ResetState();
    ForEachChild([](Gadget* child) { child->ResetState(); });
}

void GadgetMgr::Disable()
{
    Gadget2D::Disable();
    ForEachChild([](Gadget* child) { child->Disable(); });
}

void GadgetMgr::Enable()
{
    Gadget2D::Enable();
    ForEachChild([](Gadget* child) { child->Enable(); });
}

void GadgetMgr::ClearClick()
{
    Gadget2D::ClearClick();
    ForEachChild([](Gadget* child) { child->ClearClick(); });
}

void GadgetMgr::Render()
{
    Gadget2D::Render();
    ForEachChild([](Gadget* child) { child->Render(); });
}

std::uint32_t GadgetMgr::AddGadget(Gadget* child)
{
    // The child must not already be in a list, since its old links are overwritten without being
    // unhooked.
    child->SetPrevious(tail_);
    child->SetNext(nullptr);
    if (tail_)
        tail_->SetNext(child);
    else
        head_ = child;
    tail_ = child;
    return ++count_;
}

std::uint32_t GadgetMgr::AddGadgetFirst(Gadget* child)
{
    child->SetPrevious(nullptr);
    child->SetNext(head_);
    if (head_)
        head_->SetPrevious(child);
    else
        tail_ = child;
    head_ = child;
    return ++count_;
}

void GadgetMgr::RemoveGadget(Gadget* child)
{
    // Unlinking a gadget of another list would corrupt this list's ends and count, so a walk
    // checks membership first; null is not found either.
    if (IndexOf(child) < 0)
        return;
    Gadget* previous = child->Previous();
    Gadget* next = child->Next();
    if (previous)
        previous->SetNext(next);
    else
        head_ = next;
    if (next)
        next->SetPrevious(previous);
    else
        tail_ = previous;
    // The removed child keeps its old links until it is added again, and its deletion is now up to
    // the caller.
    --count_;
}

void GadgetMgr::DeleteGadgets()
{
    ForEachChild([](Gadget* child) { delete child; });
    head_ = nullptr;
    tail_ = nullptr;
    count_ = 0;
}

Gadget* GadgetMgr::FindGadget(std::string_view name) const
{
    for (Gadget* child = head_; child; child = child->Next()) {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

std::int32_t GadgetMgr::IndexOf(const Gadget* child) const
{
    std::int32_t index = 0;
    for (const Gadget* g = head_; g; g = g->Next(), ++index) {
        if (g == child)
            return index;
    }
    return -1;
}

Gadget* GadgetMgr::At(std::uint32_t index) const
{
    Gadget* g = head_;
    // With three children, index 2 stops at the tail and index 3 runs off the end to null.
    for (; g && index > 0; --index)
        g = g->Next();
    return g;
}

bool GadgetMgr::AnyHas(std::uint8_t bits) const
{
    for (const Gadget* child = head_; child; child = child->Next()) {
        if (child->Has(bits))
            return true;
    }
    return false;
}

} // namespace engine
