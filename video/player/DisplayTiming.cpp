#include "video/player/DisplayTiming.h"

#include <cstdlib>

namespace video {

void DisplayTiming::SetFrameRate(int rate)
{
    rate_ = rate;
    ticksPerFrame_ = rate > 0 ? static_cast<std::uint32_t>(9'000'000 / rate) : 0;
}

std::uint32_t DisplayTiming::CorrectStamp(std::int32_t frame, std::uint32_t stamp)
{
    if (frame < referenceFrame_)
        ResetReference();
    // Without any stamp yet there is nothing to predict from: the picture keeps "no stamp" and is
    // timed by the frame rate from the frame base.
    if (referenceStamp_ == 0 && stamp == 0)
        return 0;
    // Stamps are the low 32 bits of the 33-bit clock; unsigned arithmetic keeps the wrap.
    const std::uint32_t predicted
        = referenceStamp_ + static_cast<std::uint32_t>(frame - referenceFrame_) * ticksPerFrame_;
    const auto offBy = static_cast<std::int32_t>(predicted - stamp);
    if ((referenceStamp_ == 0 && stamp != 0) || std::abs(std::int64_t { offBy }) <= kStampTolerance) {
        referenceStamp_ = stamp;
        referenceFrame_ = frame;
        return stamp;
    }
    return predicted;
}

std::int64_t DisplayTiming::FrameRateTime(std::int64_t frames, int speed) const
{
    if (rate_ <= 0)
        return kNoTime;
    return 10'000 / speed * frames * 1'000 / rate_ + audioDelay_ + clockBase_;
}

std::int64_t DisplayTiming::ForwardTime(std::int32_t frame, std::uint32_t stamp, int speed)
{
    if (clockBase_ == kNoTime)
        return lastDisplayTime_ = kNoTime;
    const std::uint32_t corrected = CorrectStamp(frame, stamp);
    if (corrected != 0)
        lastDisplayTime_ = std::int64_t { corrected } / 90 * 100 / speed + audioDelay_ + clockBase_;
    else
        lastDisplayTime_ = FrameRateTime(std::int64_t { frame } - frameBase_ + 1, speed);
    return lastDisplayTime_;
}

std::int64_t DisplayTiming::BackwardTime(std::int32_t frame, int speed)
{
    if (clockBase_ == kNoTime)
        return lastDisplayTime_ = kNoTime;
    // Counted with the speed's magnitude: a negative divisor would put every picture before the
    // clock base.
    lastDisplayTime_ = FrameRateTime(std::int64_t { frameBase_ } - frame + 1, speed < 0 ? -speed : speed);
    return lastDisplayTime_;
}

std::int64_t DisplayTiming::FramePeriod(int speedMagnitude) const
{
    if (rate_ <= 0)
        return 0;
    return 10'000 / speedMagnitude * 1'000 / rate_;
}

} // namespace video
