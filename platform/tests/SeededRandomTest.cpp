/*
 * Pins the random generator's output: the first eight numbers of an unseeded generator, and equal
 * numbers from two generators given the same seed.
 */
#include "platform/random/SeededRandom.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SeededRandom, FollowsTheRuntimeSequenceFromItsInitialState)
{
    // Deliberately not seeded, because the expected values belong to the starting state.
    SeededRandom random;
    for (const int expected : { 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358 })
        EXPECT_EQ(random.Next(), expected);
}

TEST(SeededRandom, SeedRestartsTheSequence)
{
    SeededRandom a;
    a.Seed(123456);
    const int first = a.Next();
    const int second = a.Next();
    SeededRandom b;
    b.Seed(123456);
    EXPECT_EQ(b.Next(), first);
    EXPECT_EQ(b.Next(), second);
}

} // namespace
} // namespace platform
