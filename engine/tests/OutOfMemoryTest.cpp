#include "engine/core/OutOfMemory.h"

#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(OutOfMemory, ShutsDownOnceThenAborts)
{
    test::TestPlatform env;
    InstallOutOfMemoryHandler();
    int teardowns = 0;
    Engine::SetTeardown([&] { ++teardowns; });
    try {
        OnOutOfMemory();
    } catch (const test::ProcessExited& exited) {
        EXPECT_EQ(exited.status, kOutOfMemoryExitStatus);
    }
    EXPECT_EQ(teardowns, 1);
    // Running out again during the shutdown ends at once, without a second teardown.
    try {
        OnOutOfMemory();
    } catch (const test::ProcessExited& exited) {
        EXPECT_EQ(exited.status, kOutOfMemoryAbortStatus);
    }
    EXPECT_EQ(teardowns, 1);
    std::set_new_handler(nullptr);
}

} // namespace
} // namespace engine
