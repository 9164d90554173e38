/*
 * Hands out preallocated picture buffers from a queue: Allocate takes the front one, Return
 * appends at the back so that other free buffers are used first, and ReturnFront makes a buffer
 * the next one handed out.
 */
#include "video/decoder/FixedPicturePool.h"

#include <algorithm>

namespace video {

FixedPicturePool::FixedPicturePool(int count)
{
    for (int i = 0; i < count; ++i) {
        pictures_.push_back(std::make_unique<DecodedPicture>());
        free_.push_back(pictures_.back().get());
    }
}

DecodedPicture* FixedPicturePool::Allocate()
{
    // An exhausted pool answers null, which the caller has to handle.
    if (free_.empty())
        return nullptr;
    DecodedPicture* picture = free_.front();
    free_.pop_front();
    picture->flags = 0;
    return picture;
}

bool FixedPicturePool::IsFree(const DecodedPicture* picture) const
{
    return std::find(free_.begin(), free_.end(), picture) != free_.end();
}

void FixedPicturePool::Return(DecodedPicture* picture)
{
    if (picture && !IsFree(picture))
        free_.push_back(picture);
}

void FixedPicturePool::ReturnFront(DecodedPicture* picture)
{
    if (picture && !IsFree(picture))
        free_.push_front(picture);
}

} // namespace video
