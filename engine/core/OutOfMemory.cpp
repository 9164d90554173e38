/*
 * Ends the program when operator new fails, with one flag telling the first failure from one
 * during the shutdown it caused.
 */
#include "engine/core/OutOfMemory.h"

#include "engine/core/Engine.h"
#include "engine/core/GlobalState.h"

#include <new>

namespace engine {
namespace {

bool outOfMemoryOnce = false;

[[maybe_unused]] const bool kOutOfMemoryRegistered = globals::RegisterValue("outOfMemoryOnce", outOfMemoryOnce);

} // namespace

void InstallOutOfMemoryHandler()
{
    outOfMemoryOnce = false;
    std::set_new_handler(OnOutOfMemory);
}

void OnOutOfMemory()
{
    if (outOfMemoryOnce)
        Engine::Platform().process->Exit(kOutOfMemoryAbortStatus);
    // Set before the shutdown starts, because a failed allocation inside it comes back here.
    outOfMemoryOnce = true;
    ShutDownApplication(kOutOfMemoryExitStatus);
}

} // namespace engine
