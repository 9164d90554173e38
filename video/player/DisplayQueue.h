#pragma once

#include "video/player/PlayerPicture.h"

#include <array>
#include <cstdint>

namespace video {

// Decoded pictures waiting for their display time, oldest first: a ring of 86 slots, so that at
// most 85 wait. Pictures stay owned by the pool; the queue holds pointers.
class DisplayQueue {
public:
    static constexpr int kSlots = 86;
    static constexpr int kCapacity = kSlots - 1;

    bool Empty() const { return read_ == write_; }
    bool Full() const { return Depth() == kCapacity; }
    int Depth() const { return (write_ - read_ + kSlots) % kSlots; }
    // The oldest picture, and the one after it; null when there is none.
    PlayerPicture* Head() const { return Empty() ? nullptr : slots_[read_]; }
    PlayerPicture* Second() const { return Depth() < 2 ? nullptr : slots_[(read_ + 1) % kSlots]; }
    // Appends a picture; false when the queue is full.
    bool Push(PlayerPicture* picture);
    // Removes the oldest picture; null when empty.
    PlayerPicture* Pop();
    // Display time of the newest minus that of the oldest picture; 0 with fewer than two.
    std::int64_t Span() const;

private:
    std::array<PlayerPicture*, kSlots> slots_ {};
    int read_ = 0;
    int write_ = 0;
};

} // namespace video
