#pragma once

#include <cstdint>

namespace puzzle {

// Paces continuous rendering to a display's refresh of 60 frames a second: frames fall due every
// sixtieth of a second on the millisecond clock, so the board is drawn no more often than a display
// can show it.
class FramePace {
public:
    static constexpr std::uint32_t kFramesPerSecond = 60;

    // 0 when a frame is due at `now`, which then counts as drawn; else the milliseconds until the
    // next one is. A frame drawn more than a period late starts the count again, so that no burst
    // of frames makes up for the delay.
    std::uint32_t Wait(std::uint32_t now);

private:
    // The milliseconds from the start of the count to frame `frame`.
    static std::uint32_t DueAfter(std::uint32_t frame) { return frame * 1000 / kFramesPerSecond; }

    bool started_ = false;
    std::uint32_t start_ = 0; // when the count started
    std::uint32_t frames_ = 0; // frames drawn since
};

} // namespace puzzle
