#pragma once

#include "platform/input/InputState.h"

#include <array>
#include <cstdint>

namespace platform {

// Every key's presses and releases as the system reports them: whether it is down, how many times
// it has changed, and where its latest changes stand in the order of all keys' changes. A report of
// a key already in that state (a repeat) changes nothing.
struct KeyChanges {
    // The latest changes of a key whose places in the order are kept: 32 taps of one key between
    // two reads, far more than a hand makes during the slowest frame.
    static constexpr std::uint32_t kRemembered = 64;

    std::array<bool, 256> down {};
    std::array<std::uint32_t, 256> count {};
    // The place of a key's change number n (counted as `count`) is at [key][n % kRemembered].
    std::array<std::array<std::uint64_t, kRemembered>, 256> place {};
    std::uint64_t changes = 0;

    void Set(std::uint8_t key, bool isDown)
    {
        if (down[key] == isDown)
            return;
        down[key] = isDown;
        place[key][count[key] % kRemembered] = ++changes;
        ++count[key];
    }
};

// What one keyboard device reads of the changes. Each read moves a key on by at most one change,
// so that a key pressed and released between two reads reads down once and up the next time: no
// tap is lost however short it was, and quick taps are handed out one a read. The changes are
// handed out in the order they came: a read stops before the first change of a key that has
// already changed in it, so that a shift released right after its letter is still down in the read
// that shows the letter, and two letters tapped one after the other come one after the other. A key
// without changes waiting reads as it is now.
class KeyLatch {
public:
    // Changes kept waiting for later reads; older ones are dropped in press and release pairs.
    static constexpr std::uint32_t kMostWaiting = KeyChanges::kRemembered;

    // The next read starts from the keys as they are now, without the changes made until then.
    void Settle(const KeyChanges& changes);
    void Read(const KeyChanges& changes, KeyboardState& state);

private:
    std::array<bool, 256> reported_ {};
    std::array<std::uint32_t, 256> seen_ {};
};

} // namespace platform
