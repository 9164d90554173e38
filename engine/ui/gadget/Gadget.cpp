/*
 * Holds a gadget's interaction state as bits in one byte and moves the focus along a doubly linked
 * chain. Focus arrives in two steps: RollOn only marks it as pending, and Hover turns the mark
 * into the hovered state. The focus methods rely on this, releasing this gadget before they mark
 * another.
 */
#include "engine/ui/gadget/Gadget.h"

#include "engine/core/FrameClock.h"

namespace engine {

bool Gadget::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Recipient::IsKindOf(id);
}

ClassId Gadget::GetClassId() const
{
    return kClassId;
}

void Gadget::Update()
{
    RunClickTimer();
}

void Gadget::RunClickTimer()
{
    if (Has(kClickTimer))
        clickTimer_ += FrameTime;
}

void Gadget::ResetState()
{
    // The mask includes kEnabled, so a reset gadget stays disabled until Enable; state 0x43
    // becomes 0x40.
    Clear(kInteractionBits);
}

void Gadget::Disable()
{
    Clear(kEnabled);
}

void Gadget::Enable()
{
    Set(kEnabled);
}

void Gadget::RollOn()
{
    Set(kRollOnPending);
}

void Gadget::Hover()
{
    Clear(kRollOnPending);
    Set(kHovered);
}

void Gadget::RollOff()
{
    Clear(kHovered | kRollOnPending);
}

void Gadget::Click()
{
    Set(kClicked);
}

void Gadget::ProcessClick()
{
    // A second click after 400 ms stops the timer and leaves kClicked set beside kDoubleClick; one
    // after 1200 ms counts as a new first click and restarts the timer from 0.
    if (Has(kClickTimer) && clickTimer_ < kDoubleClickMs) {
        Clear(kClickTimer);
        Set(kDoubleClick);
        return;
    }
    clickTimer_ = 0;
    Clear(kClicked | kDoubleClick);
    Set(kClickTimer);
}

void Gadget::ClearClick()
{
    Clear(kClickTimer | kClicked | kDoubleClick);
}

void Gadget::SetVisual(Object2D*) { }

void Gadget::SetVisualAnim(std::string_view) { }

// With no chain yet, both link methods return this gadget as its first member.
Gadget* Gadget::LinkBefore(Gadget* other)
{
    if (other == nullptr)
        return this;
    previous_ = other->previous_;
    other->previous_ = this;
    next_ = other;
    return this;
}

Gadget* Gadget::LinkAfter(Gadget* other)
{
    if (other == nullptr)
        return this;
    next_ = other->next_;
    other->next_ = this;
    previous_ = other;
    return other;
}

void Gadget::FocusNext()
{
    RollOff();
    for (Gadget* g = next_; g; g = g->next_) {
        if (g->IsEnabled()) {
            g->RollOn();
            return;
        }
    }
    // The head has nothing before it to wrap to, so it takes the focus back.
    if (previous_ == nullptr) {
        RollOn();
        return;
    }
    Gadget* first = this;
    while (first->previous_)
        first = first->previous_;
    // The search from the head runs past this gadget's own place, so it regains the focus when no
    // other is enabled.
    for (Gadget* g = first; g; g = g->next_) {
        if (g->IsEnabled()) {
            g->RollOn();
            return;
        }
    }
}

void Gadget::FocusPrevious()
{
    RollOff();
    for (Gadget* g = previous_; g; g = g->previous_) {
        if (g->IsEnabled()) {
            g->RollOn();
            return;
        }
    }
    if (next_ == nullptr) {
        RollOn();
        return;
    }
    // Wrapping backwards starts at the tail: in a chain A, B, C, going back from A reaches C
    // first.
    Gadget* last = this;
    while (last->next_)
        last = last->next_;
    for (Gadget* g = last; g; g = g->previous_) {
        if (g->IsEnabled()) {
            g->RollOn();
            return;
        }
    }
}

} // namespace engine
