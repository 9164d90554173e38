#pragma once

#include <cstdint>

namespace video {

// The display time of each decoded picture, in milliseconds on the player's clock: from the
// picture's presentation time stamp (90 kHz) where the stream has them, corrected against a
// running reference so that a stray stamp cannot throw the timing off, else from the frame rate
// counted from the frame base.
class DisplayTiming {
public:
    static constexpr std::int64_t kNoTime = -1;
    // Ticks a predicted stamp may differ from the picture's own and still count as on time.
    static constexpr std::int32_t kStampTolerance = 4;

    // rate: pictures a second × 100; 0 or less when the stream's rate is unknown.
    void SetFrameRate(int rate);
    int FrameRate() const { return rate_; }
    std::uint32_t TicksPerFrame() const { return ticksPerFrame_; }

    void SetClockBase(std::int64_t base) { clockBase_ = base; }
    std::int64_t ClockBase() const { return clockBase_; }
    void SetFrameBase(std::int32_t frame) { frameBase_ = frame; }
    std::int32_t FrameBase() const { return frameBase_; }
    void SetAudioDelay(std::int32_t ms) { audioDelay_ = ms; }
    std::int32_t AudioDelay() const { return audioDelay_; }
    void ResetReference() { referenceStamp_ = 0, referenceFrame_ = 0; }

    // The picture's stamp after correction: it becomes the new reference when it is the first
    // stamp or lies within the tolerance of the prediction; otherwise the prediction replaces it.
    std::uint32_t CorrectStamp(std::int32_t frame, std::uint32_t stamp);

    // Forward play; speed is the current speed (1 for 0). kNoTime without a clock base.
    std::int64_t ForwardTime(std::int32_t frame, std::uint32_t stamp, int speed);
    // Backward play, counted from the frame base downwards; speed as above.
    std::int64_t BackwardTime(std::int32_t frame, int speed);
    std::int64_t LastDisplayTime() const { return lastDisplayTime_; }

    // One frame's period at the given speed magnitude, in whole milliseconds; 0 when the rate is
    // unknown.
    std::int64_t FramePeriod(int speedMagnitude) const;

private:
    // Counted frames at the frame rate; kNoTime when the rate is unknown.
    std::int64_t FrameRateTime(std::int64_t frames, int speed) const;

    int rate_ = 0;
    std::uint32_t ticksPerFrame_ = 0;
    std::int64_t clockBase_ = kNoTime;
    std::int32_t frameBase_ = -1;
    std::int32_t audioDelay_ = 0;
    std::uint32_t referenceStamp_ = 0;
    std::int32_t referenceFrame_ = 0;
    std::int64_t lastDisplayTime_ = kNoTime;
};

} // namespace video
