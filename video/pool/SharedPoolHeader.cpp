/*
 * Computes the size of the pool's memory and runs the free ring of buffer indexes inside it,
 * through 32-bit loads and stores at fixed offsets.
 */
#include "video/pool/SharedPoolHeader.h"

#include "video/pool/NativeField.h"
#include "video/pool/PictureBuffer.h"

namespace video {

std::size_t SharedPoolHeader::BytesFor(int buffers)
{
    return kBuffersOffset + static_cast<std::size_t>(buffers) * PictureBuffer::kSize;
}

std::int32_t SharedPoolHeader::Get(std::size_t offset) const
{
    return LoadNative<std::int32_t>(base_, offset);
}

void SharedPoolHeader::Set(std::size_t offset, std::int32_t value)
{
    StoreNative(base_, offset, value);
}

bool SharedPoolHeader::InRing(int index) const
{
    for (int slot = Head(); slot != Tail(); slot = Slot(slot + 1)) {
        if (Ring(slot) == index)
            return true;
    }
    return false;
}

bool SharedPoolHeader::PushBack(int index)
{
    // Equal head and tail mean empty, so one slot stays unused and 63 entries are full.
    if (RingCount() == kRingSlots - 1)
        return false;
    SetRing(Tail(), index);
    SetTail(Tail() + 1);
    return true;
}

bool SharedPoolHeader::PushFront(int index)
{
    if (RingCount() == kRingSlots - 1)
        return false;
    // The head moves first, from slot 0 round to 63.
    SetHead(Head() - 1);
    SetRing(Head(), index);
    return true;
}

} // namespace video
