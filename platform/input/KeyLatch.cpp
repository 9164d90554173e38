#include "platform/input/KeyLatch.h"

#include <algorithm>
#include <cstdint>

namespace platform {

void KeyLatch::Settle(const KeyChanges& changes)
{
    reported_ = changes.down;
    seen_ = changes.count;
}

void KeyLatch::Read(const KeyChanges& changes, KeyboardState& state)
{
    std::array<std::uint32_t, 256> waiting {};
    // The place of the first change waiting behind another change of its key: this read stops
    // before it.
    std::uint64_t stop = UINT64_MAX;
    for (std::size_t key = 0; key < waiting.size(); ++key) {
        waiting[key] = changes.count[key] - seen_[key];
        if (waiting[key] > kMostWaiting) {
            // Whole taps are dropped, so that the key still ends in its present state.
            const std::uint32_t dropped = (waiting[key] - kMostWaiting + 1) & ~1U;
            seen_[key] += dropped;
            waiting[key] -= dropped;
        }
        if (waiting[key] >= 2)
            stop = std::min(stop, changes.place[key][(seen_[key] + 1) % KeyChanges::kRemembered]);
    }
    for (std::size_t key = 0; key < state.keys.size(); ++key) {
        if (waiting[key] == 0) {
            reported_[key] = changes.down[key];
        } else if (changes.place[key][seen_[key] % KeyChanges::kRemembered] < stop) {
            reported_[key] = !reported_[key];
            ++seen_[key];
        }
        state.keys[key] = reported_[key] ? kDownBit : 0;
    }
}

} // namespace platform
