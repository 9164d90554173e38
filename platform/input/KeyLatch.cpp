#include "platform/input/KeyLatch.h"

namespace platform {

void KeyLatch::Settle(const KeyChanges& changes)
{
    reported_ = changes.down;
    seen_ = changes.count;
}

void KeyLatch::Read(const KeyChanges& changes, KeyboardState& state)
{
    for (std::size_t key = 0; key < state.keys.size(); ++key) {
        std::uint32_t waiting = changes.count[key] - seen_[key];
        if (waiting > kMostWaiting) {
            // Whole taps are dropped, so that the key still ends in its present state.
            const std::uint32_t dropped = (waiting - kMostWaiting + 1) & ~1U;
            seen_[key] += dropped;
            waiting -= dropped;
        }
        if (waiting == 0) {
            reported_[key] = changes.down[key];
        } else {
            reported_[key] = !reported_[key];
            ++seen_[key];
        }
        state.keys[key] = reported_[key] ? kDownBit : 0;
    }
}

} // namespace platform
