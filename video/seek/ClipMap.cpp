/*
 * Finds a frame's clip by searching from the last clip down, which relies on first virtual frames
 * that ascend.
 */
#include "video/seek/ClipMap.h"

namespace video {

int ClipMap::ClipFor(std::int32_t virtualFrame) const
{
    for (int n = count_ - 1; n > 0; --n)
        if (clips_[n].firstVirtual <= virtualFrame)
            return n;
    return 0;
}

std::int32_t ClipMap::RealFrame(int clip, std::int32_t virtualFrame) const
{
    if (clip <= 0 || clip >= count_)
        return virtualFrame;
    // With first virtual 100 and first real 40, virtual 105 becomes real 45.
    return virtualFrame + clips_[clip].firstReal - clips_[clip].firstVirtual;
}

std::int32_t ClipMap::VirtualFrame(int clip, std::int32_t realFrame) const
{
    if (clip <= 0 || clip >= count_)
        return realFrame;
    return realFrame - clips_[clip].firstReal + clips_[clip].firstVirtual;
}

} // namespace video
