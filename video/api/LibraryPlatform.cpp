/*
 * Hands out the host's platform while its atomic pointer is set, otherwise a default that a
 * function-local static builds once, even when threads race to it.
 */
#include "video/api/LibraryPlatform.h"

#include <atomic>

namespace video {

namespace {

std::atomic<platform::Platform*> hostPlatform { nullptr };

platform::Platform& DefaultPlatform()
{
    static platform::Platform defaultPlatform(platform::Environment::FromProcess());
    return defaultPlatform;
}

} // namespace

platform::Platform& LibraryPlatform()
{
    platform::Platform* host = hostPlatform.load();
    return host ? *host : DefaultPlatform();
}

void UseLibraryPlatform(platform::Platform* platform)
{
    hostPlatform.store(platform);
}

} // namespace video
