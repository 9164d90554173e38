#pragma once

#include <cstdint>

namespace platform {

// The acquisition of one device as the program's focus comes and goes. A foreground device loses
// it when the focus goes; the next read reports the loss once, later reads report "not acquired"
// until Acquire succeeds again, which it does only with the focus.
class Acquisition {
public:
    // A combination of the cooperation flags.
    std::uint32_t SetCooperativeLevel(std::uint32_t flags);
    std::uint32_t Acquire(bool focused);
    void Unacquire() { acquired_ = false; }
    // kOk while the device may be read.
    std::uint32_t Check(bool focused);
    bool Acquired() const { return acquired_; }
    bool Exclusive() const { return exclusive_; }

private:
    bool foreground_ = false;
    bool exclusive_ = false;
    bool acquired_ = false;
    bool lost_ = false;
};

} // namespace platform
