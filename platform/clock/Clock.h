#pragma once

#include <cstdint>

namespace platform {

// The millisecond clock. Nothing outside the platform layer reads the real time: the program asks
// its Clock, and tests hand it a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps at 2^32 like the Windows timer.
    virtual std::uint32_t Milliseconds() = 0;
    // Waits about the given time (a ManualClock advances instead).
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Gives the processor away for about the given time, when the program has nothing to do until
    // then. Only the system clock waits: a test clock's time moves with the program's readings
    // alone, so a run on it stays the same whether or not the program idled.
    virtual void Idle(std::uint32_t /*milliseconds*/) { }
};

// The steady system clock.
class SystemClock final : public Clock {
public:
    std::uint32_t Milliseconds() override;
    void Sleep(std::uint32_t milliseconds) override;
    void Idle(std::uint32_t milliseconds) override { Sleep(milliseconds); }
};

// A clock for deterministic runs: each reading moves it on by a fixed step, so the same sequence
// of calls always sees the same times.
class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(std::uint32_t step)
        : step_(step)
    {
    }
    std::uint32_t Milliseconds() override
    {
        const std::uint32_t now = now_;
        now_ += step_;
        return now;
    }
    void Sleep(std::uint32_t milliseconds) override { now_ += milliseconds; }

private:
    std::uint32_t step_;
    std::uint32_t now_ = 0;
};

// A clock that moves only when told to; Sleep advances it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t start = 0)
        : now_(start)
    {
    }
    std::uint32_t Milliseconds() override { return now_; }
    void Sleep(std::uint32_t milliseconds) override { now_ += milliseconds; }
    void Advance(std::uint32_t milliseconds) { now_ += milliseconds; }
    void Set(std::uint32_t now) { now_ = now; }

private:
    std::uint32_t now_;
};

} // namespace platform
