/*
 * Moves the speed in force towards its target by a clamped step: from 0 to 100 with step 30 it
 * passes 30, 60 and 90, then stops at 100.
 */
#include "video/player/PlaySpeed.h"

#include <algorithm>

namespace video {

void PlaySpeed::Ramp()
{
    int step = step_;
    if (step > kMaxStep || step < 0)
        step = kMaxStep;
    else if (step < kMinStep)
        step = kMinStep;
    if (current_ < target_)
        current_ = std::min(current_ + step, target_);
    else if (current_ > target_)
        current_ = std::max(current_ - step, target_);
}

} // namespace video
