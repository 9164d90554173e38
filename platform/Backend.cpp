/*
 * Chooses a backend from one environment variable and passes the same environment on to that
 * backend's own factory.
 */
#include "platform/Backend.h"

#include "platform/headless/HeadlessPlatform.h"

#ifdef PLATFORM_HAS_SDL
#include "platform/sdl/SdlPlatform.h"
#endif

#include <cstdio>

namespace platform {

std::unique_ptr<Platform> CreatePlatform(const Environment& env)
{
    const std::string choice = env.Get("PLATFORM_BACKEND");
#ifdef PLATFORM_HAS_SDL
    // The display is probed only when no name is given; an explicit "sdl" goes to its factory
    // without this check.
    if (choice == "headless" || (choice.empty() && !sdl::DisplayAvailable(env)))
        return headless::CreatePlatform(env);
    if (choice.empty() || choice == "sdl")
        return sdl::CreatePlatform(env);
#else
    if (choice.empty() || choice == "headless")
        return headless::CreatePlatform(env);
#endif
    std::fprintf(stderr, "platform: PLATFORM_BACKEND names no backend built here: \"%s\"\n", choice.c_str());
    return nullptr;
}

} // namespace platform
