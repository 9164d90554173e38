/*
 * Keeps the acquisition state of a device in two flags, acquired_ and lost_. Callers pass in the
 * current focus, and a loss is noticed only when Check runs.
 */
#include "platform/input/Acquisition.h"

#include "platform/input/InputResult.h"
#include "platform/input/InputState.h"

namespace platform {

std::uint32_t Acquisition::SetCooperativeLevel(std::uint32_t flags)
{
    using namespace cooperation;
    const bool exclusive = flags & kExclusive;
    const bool foreground = flags & kForeground;
    // Each pair needs exactly one flag: with both or neither the two sides are equal, and the call
    // fails before anything is stored.
    if (exclusive == bool(flags & kNonExclusive) || foreground == bool(flags & kBackground))
        return inputresult::kInvalidArgument;
    exclusive_ = exclusive;
    foreground_ = foreground;
    return inputresult::kOk;
}

std::uint32_t Acquisition::Acquire(bool focused)
{
    // A refusal leaves lost_ set, so a pending loss is still reported by Check.
    if (foreground_ && !focused)
        return inputresult::kOtherAppHasPriority;
    lost_ = false;
    if (acquired_)
        return inputresult::kNoEffect;
    acquired_ = true;
    return inputresult::kOk;
}

std::uint32_t Acquisition::Check(bool focused)
{
    if (acquired_ && foreground_ && !focused) {
        acquired_ = false;
        lost_ = true;
    }
    if (acquired_)
        return inputresult::kOk;
    if (lost_) {
        lost_ = false;
        return inputresult::kInputLost;
    }
    return inputresult::kNotAcquired;
}

} // namespace platform
