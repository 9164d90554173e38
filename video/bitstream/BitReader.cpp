/*
 * Empties the reader or fetches its next chunk through the callback, with the sequence end code as
 * the fallback.
 */
#include "video/bitstream/BitReader.h"

namespace video {

void BitReader::Reset()
{
    current = end = nullptr;
    chunkStart_ = nullptr;
    chunkSize_ = 0;
    window = 0;
    bitIndex = -1;
}

void BitReader::Refill()
{
    std::size_t count = refill_ ? refill_(*this, user_) : 0;
    if (count == 0 || current == nullptr) {
        current = kSequenceEndCode;
        count = sizeof kSequenceEndCode;
    }
    end = current + count;
    // Kept apart from current, which advances with every byte.
    chunkStart_ = current;
    chunkSize_ = count;
}

} // namespace video
