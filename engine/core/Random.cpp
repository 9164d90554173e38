/*
 * Wraps one shared generator, so a number drawn by one caller shifts the sequence for the others.
 */
#include "engine/core/Random.h"

#include "engine/core/GlobalState.h"
#include "platform/random/SeededRandom.h"

namespace engine {
namespace {

platform::SeededRandom generator;

// Resetting assigns a default-built generator, which drops any seed given earlier.
[[maybe_unused]] const bool kRandomRegistered = globals::Register({ "generator" }, [] { generator = {}; });

} // namespace

std::uint32_t NextRandom()
{
    return static_cast<std::uint32_t>(generator.Next());
}

void SeedRandom(std::uint32_t seed)
{
    generator.Seed(seed);
}

} // namespace engine
