#include "engine/core/Random.h"

namespace engine {
namespace {

std::uint32_t state = 1;

} // namespace

std::uint32_t NextRandom()
{
    state = state * 0x343FD + 0x269EC3;
    return (state >> 16) & 0x7FFF;
}

void SeedRandom(std::uint32_t seed)
{
    state = seed;
}

} // namespace engine
