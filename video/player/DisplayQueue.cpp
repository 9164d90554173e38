/*
 * Advances write_ on Push and read_ on Pop, both wrapping after slot 85, so that pictures leave in
 * arrival order.
 */
#include "video/player/DisplayQueue.h"

namespace video {

bool DisplayQueue::Push(PlayerPicture* picture)
{
    if (Full())
        return false;
    slots_[write_] = picture;
    write_ = (write_ + 1) % kSlots;
    return true;
}

PlayerPicture* DisplayQueue::Pop()
{
    if (Empty())
        return nullptr;
    PlayerPicture* picture = slots_[read_];
    read_ = (read_ + 1) % kSlots;
    return picture;
}

std::int64_t DisplayQueue::Span() const
{
    if (Depth() < 2)
        return 0;
    // Adding kSlots avoids index -1: with write_ at 0 the newest picture is in slot 85.
    const PlayerPicture* newest = slots_[(write_ + kSlots - 1) % kSlots];
    return newest->displayTime - slots_[read_]->displayTime;
}

} // namespace video
