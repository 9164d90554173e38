#include "platform/sdl/SdlLibrary.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The system's request to end a program that runs SDL's event loop ends it at once: no quit waits
// in SDL's queue for the program to take (and to ask its player about).
TEST(SdlSignalTest, RequestToEndEndsTheProgram)
{
    if (!platform::sdl::SdlLoaded())
        GTEST_SKIP() << platform::sdl::SdlLoadError();
    // The request is made in a program of its own, started afresh for it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int request : { SIGTERM, SIGINT }) {
        EXPECT_EXIT(
            {
                setenv("SDL_VIDEODRIVER", "dummy", 1);
                if (platform::sdl::Sdl().InitSubSystem(SDL_INIT_EVENTS) != 0)
                    std::exit(2);
                std::raise(request);
                std::exit(0);
            },
            ::testing::KilledBySignal(request), "")
            << "signal " << request;
    }
}

} // namespace
