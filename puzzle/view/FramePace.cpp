#include "puzzle/view/FramePace.h"

namespace puzzle {

std::uint32_t FramePace::Wait(std::uint32_t now)
{
    const std::uint32_t elapsed = now - start_;
    if (started_ && elapsed < DueAfter(frames_))
        return DueAfter(frames_) - elapsed;
    if (!started_ || elapsed - DueAfter(frames_) >= DueAfter(1)) {
        started_ = true;
        start_ = now;
        frames_ = 0;
    }
    // Whole seconds move the start on, so that the count stays small.
    if (++frames_ == kFramesPerSecond) {
        start_ += DueAfter(kFramesPerSecond);
        frames_ = 0;
    }
    return 0;
}

} // namespace puzzle
