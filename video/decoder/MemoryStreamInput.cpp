/*
 * Hands out the stream chunk by chunk by pointing the reader at the next unread byte; a count of 0
 * means the end.
 */
#include "video/decoder/MemoryStreamInput.h"

#include <algorithm>

namespace video {

std::size_t MemoryStreamInput::Fetch(BitReader& reader, std::uint32_t& offset)
{
    const std::size_t count = std::min(chunk_, bytes_.size() - position_);
    if (count == 0)
        return 0;
    reader.SetCurrent(bytes_.data() + position_);
    offset = static_cast<std::uint32_t>(position_);
    position_ += count;
    return count;
}

} // namespace video
