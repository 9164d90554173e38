/*
 * Takes the pool's size from the configured bytes when there is at least one, and otherwise from
 * one of three fixed sizes picked by physical memory.
 */
#include "video/pool/PoolSizing.h"

#include <algorithm>

namespace video {

namespace {

constexpr std::uint64_t kSmallMachine = 0x1000000; // 16 MB
constexpr std::uint64_t kLargeMachine = 0x2000000; // 32 MB

} // namespace

PoolSizing PoolSizing::Choose(
    const std::optional<std::vector<std::uint8_t>>& videoBuffers, std::uint64_t physicalMemory)
{
    PoolSizing sizing;
    if (videoBuffers && !videoBuffers->empty()) {
        int initial = (*videoBuffers)[0];
        int capacity = videoBuffers->size() >= 2 ? (*videoBuffers)[1] : initial;
        // The cap comes before the initial count is fitted to it, so bytes 40 and 50 give 30 and
        // 30.
        capacity = std::min(capacity, kMaxCapacity);
        if (capacity == 0)
            return sizing;
        initial = std::min(initial, capacity);
        return { true, capacity, initial };
    }
    if (physicalMemory <= kSmallMachine)
        return { true, 18, 12 };
    if (physicalMemory > kLargeMachine)
        return { true, 30, 24 };
    return { true, 24, 18 };
}

} // namespace video
