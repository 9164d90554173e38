#pragma once

namespace video {

// The play speed in percent (negative plays backward): the speed in force, the target it ramps
// to, and the ramp step per work call.
class PlaySpeed {
public:
    // Speeds from -4 to 4 count as stopped.
    static constexpr int kStopLimit = 4;
    static constexpr int kMinStep = 10;
    static constexpr int kMaxStep = 10'000;

    int Current() const { return current_; }
    int Target() const { return target_; }
    bool Ramping() const { return current_ != target_; }
    bool Stopped() const { return current_ >= -kStopLimit && current_ <= kStopLimit; }
    bool Backward() const { return current_ < 0; }
    // The speed as a divisor of times: its magnitude, 1 for speed 0.
    int Magnitude() const { return current_ == 0 ? 1 : (current_ < 0 ? -current_ : current_); }
    // The signed speed as a divisor: 1 for speed 0.
    int Divisor() const { return current_ == 0 ? 1 : current_; }

    void SetStep(int step) { step_ = step; }
    void SetTarget(int target) { target_ = target; }
    // Takes the target at once.
    void Jump(int speed) { current_ = target_ = speed; }
    void Stop() { Jump(0); }
    // One step towards the target, never past it. The stored step counts as 10,000 when above
    // that or negative, and as 10 when below 10.
    void Ramp();

private:
    int current_ = 0;
    int target_ = 0;
    int step_ = 0;
};

} // namespace video
