/*
 * Turns button states set by program logic into the per-frame snapshots that the queries read.
 * SetButton writes to a pending set, Update moves it into the current one, and a press or release
 * shows where the current and previous sets differ. Queries ask the owned direction source first,
 * then the program's own buttons.
 */
#include "engine/input/InputAI.h"

#include "engine/core/FrameClock.h"

namespace engine {

InputAI::InputAI() = default;
InputAI::~InputAI() = default;

bool InputAI::IsA(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Input::IsA(id);
}

void InputAI::SetDirectionSource(Input* source)
{
    source_.reset(source);
}

void InputAI::SetButton(std::uint32_t button, std::uint8_t state, std::uint32_t holdMs)
{
    if (button >= kButtons)
        return;
    pending_[button] = state;
    if (state != 0 && holdMs != 0 && heldButton_ == 0) {
        heldButton_ = button;
        holdStart_ = CurrentTime;
        holdTime_ = holdMs;
    }
}

void InputAI::Update()
{
    previous_ = current_;
    current_ = pending_;
    // Emptied each time, so a button without a hold must be set again before the next Update to
    // stay down.
    pending_ = {};
    if (holdTime_ == 0)
        return;
    // Unsigned, so the hold survives the clock's wrap.
    if (CurrentTime - holdStart_ < holdTime_) {
        // With a hold of 100 set at time 1000, Updates at 1000 to 1099 force the button down; the
        // one at 1100 clears it, even if it was set again meanwhile.
        current_[heldButton_] = 1;
    } else {
        current_[heldButton_] = 0;
        heldButton_ = 0;
        holdTime_ = 0;
    }
}

// With a source, a button counts when either the source or the program shows it.
bool InputAI::WasPressed(std::uint32_t button) const
{
    if (source_ && source_->WasPressed(button))
        return true;
    return button < kButtons && current_[button] != 0 && previous_[button] == 0;
}

bool InputAI::WasReleased(std::uint32_t button) const
{
    if (source_ && source_->WasReleased(button))
        return true;
    return button < kButtons && current_[button] == 0 && previous_[button] != 0;
}

bool InputAI::IsDown(std::uint32_t button) const
{
    if (source_ && source_->IsDown(button))
        return true;
    return button < kButtons && current_[button] != 0;
}

DirectionCode InputAI::GetDirection() const
{
    return source_ ? source_->GetDirection() : direction::kNone;
}

void InputAI::GetAxis(float& x, float& y) const
{
    if (source_) {
        source_->GetAxis(x, y);
        return;
    }
    x = 0.0f;
    y = 0.0f;
}

} // namespace engine
