#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace video {

// How many buffers the shared pool gets: its capacity and how many are set up at the start (the
// rest come into use one at a time as they are needed).
struct PoolSizing {
    bool shared = false; // false: no shared pool, private buffers only
    int capacity = 0;
    int initial = 0;

    static constexpr int kMaxCapacity = 30;

    // From the "VideoBuffers" value (first byte the initial count, second byte the capacity) when
    // it is there, else from the machine's physical memory.
    static PoolSizing Choose(
        const std::optional<std::vector<std::uint8_t>>& videoBuffers, std::uint64_t physicalMemory);
};

} // namespace video
