#include "puzzle/view/FramePace.h"

namespace puzzle {

std::uint32_t FramePace::Wait(std::uint32_t now)
{
    // Each second that has passed moves the start on, so that the count stays small.
    if (frames_ == kFramesPerSecond && now - start_ >= DueAfter(kFramesPerSecond)) {
        start_ += DueAfter(kFramesPerSecond);
        frames_ = 0;
    }
    const std::uint32_t elapsed = now - start_;
    if (started_ && elapsed < DueAfter(frames_))
        return DueAfter(frames_) - elapsed;
    if (!started_ || elapsed - DueAfter(frames_) >= DueAfter(1)) {
        started_ = true;
        start_ = now;
        frames_ = 0;
    }
    ++frames_;
    return 0;
}

} // namespace puzzle
