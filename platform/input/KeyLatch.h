#pragma once

#include "platform/input/InputState.h"

#include <array>
#include <cstdint>

namespace platform {

// Every key's presses and releases as the system reports them: whether it is down and how many
// times it has changed. A report of a key already in that state (a repeat) changes nothing.
struct KeyChanges {
    std::array<bool, 256> down {};
    std::array<std::uint32_t, 256> count {};

    void Set(std::uint8_t key, bool isDown)
    {
        if (down[key] == isDown)
            return;
        down[key] = isDown;
        ++count[key];
    }
};

// What one keyboard device reads of the changes. Each read moves a key on by at most one change,
// so that a key pressed and released between two reads reads down once and up the next time: no
// tap is lost however short it was, and quick taps are handed out one a read. A key without
// changes waiting reads as it is now.
class KeyLatch {
public:
    // Changes kept waiting for later reads; older ones are dropped in press and release pairs.
    static constexpr std::uint32_t kMostWaiting = 16;

    // The next read starts from the keys as they are now, without the changes made until then.
    void Settle(const KeyChanges& changes);
    void Read(const KeyChanges& changes, KeyboardState& state);

private:
    std::array<bool, 256> reported_ {};
    std::array<std::uint32_t, 256> seen_ {};
};

} // namespace platform
