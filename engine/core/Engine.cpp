#include "engine/core/Engine.h"

#include "engine/core/GlobalState.h"

#include <cassert>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// The platform is attached and detached by its owner (a program's main, a test), not put back
// with the other globals.
platform::Platform* attached = nullptr;
std::function<void()> teardownHook;
bool shuttingDown = false;

[[maybe_unused]] const bool kEngineRegistered = globals::Register({ "teardownHook", "shuttingDown" }, [] {
    teardownHook = nullptr;
    shuttingDown = false;
});

} // namespace

void Engine::Attach(platform::Platform& platform)
{
    attached = &platform;
    shuttingDown = false;
}

void Engine::Detach()
{
    attached = nullptr;
    teardownHook = nullptr;
}

bool Engine::IsAttached()
{
    return attached != nullptr;
}

bool Engine::HasDisplay()
{
    return attached != nullptr && attached->display != nullptr;
}

platform::Platform& Engine::Platform()
{
    assert(attached && "Engine::Attach must come first");
    return *attached;
}

void Engine::SetTeardown(std::function<void()> teardown)
{
    teardownHook = std::move(teardown);
}

void Engine::RunTeardown()
{
    if (shuttingDown)
        return;
    shuttingDown = true;
    if (teardownHook) {
        // Taken out first, so that the teardown runs once even if it ends the program itself.
        std::function<void()> teardown = std::move(teardownHook);
        teardownHook = nullptr;
        teardown();
    }
}

void ShutDownApplication(int exitStatus)
{
    Engine::RunTeardown();
    Engine::Platform().process->Exit(exitStatus);
    // The exit service never comes back; the compiler cannot see that through the virtual call.
    std::abort();
}

} // namespace engine
