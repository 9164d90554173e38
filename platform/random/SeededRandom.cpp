/*
 * Steps a 32-bit state and draws from its upper bits.
 */
#include "platform/random/SeededRandom.h"

namespace platform {

int SeededRandom::Next()
{
    // Unsigned arithmetic wraps modulo 2^32. From state 1 this gives 2745024, and the draw is 41.
    state_ = state_ * 0x343FDu + 0x269EC3u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

} // namespace platform
