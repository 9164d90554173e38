#pragma once

#include <cstddef>
#include <cstdint>

namespace video {

// The head of the shared pool's memory, read and written field by field (every access with the
// pool's mutex held):
//   0   attach count (each attaching pool takes the new value as its owner number)
//   4   buffers set up (in use or in the free ring)
//   8   capacity
//   12  free-ring head, 16 free-ring tail (0-63; empty when equal)
//   20  reserved, 0
//   24  free ring: 64 buffer indexes; a slot taken by an allocation holds -(index) - 100
//   buffers from byte 4096 on, 133,384 bytes each
// Any process of the user can write this memory, so readers check each value before using it.
class SharedPoolHeader {
public:
    static constexpr std::size_t kBuffersOffset = 4096;
    static constexpr int kRingSlots = 64;

    explicit SharedPoolHeader(std::uint8_t* base)
        : base_(base)
    {
    }

    static std::size_t BytesFor(int buffers);

    std::int32_t AttachCount() const { return Get(0); }
    void SetAttachCount(std::int32_t value) { Set(0, value); }
    std::int32_t SetUpCount() const { return Get(4); }
    void SetSetUpCount(std::int32_t value) { Set(4, value); }
    std::int32_t Capacity() const { return Get(8); }
    void SetCapacity(std::int32_t value) { Set(8, value); }
    // Head and tail always answer a slot number in range.
    int Head() const { return Slot(Get(12)); }
    void SetHead(int slot) { Set(12, Slot(slot)); }
    int Tail() const { return Slot(Get(16)); }
    void SetTail(int slot) { Set(16, Slot(slot)); }
    std::int32_t Ring(int slot) const { return Get(24 + static_cast<std::size_t>(Slot(slot)) * 4); }
    void SetRing(int slot, std::int32_t value) { Set(24 + static_cast<std::size_t>(Slot(slot)) * 4, value); }

    static int Slot(int value) { return ((value % kRingSlots) + kRingSlots) % kRingSlots; }
    bool RingEmpty() const { return Head() == Tail(); }
    int RingCount() const { return Slot(Tail() - Head()); }
    // True when buffer `index` sits between head and tail.
    bool InRing(int index) const;
    // Appends at the tail; answers false when the ring is full.
    bool PushBack(int index);
    // Puts in front of the head; answers false when the ring is full.
    bool PushFront(int index);

private:
    std::int32_t Get(std::size_t offset) const;
    void Set(std::size_t offset, std::int32_t value);

    std::uint8_t* base_;
};

} // namespace video
