#pragma once

#include <cstdint>

namespace engine {

// The program's one pseudo-random generator, reproducible from a seed: each call moves the 32-bit
// state to state * 0x343FD + 0x269EC3 and answers bits 16 to 30 of it (0 to 0x7FFF).
std::uint32_t NextRandom();
void SeedRandom(std::uint32_t seed);

} // namespace engine
