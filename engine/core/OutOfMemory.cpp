#include "engine/core/OutOfMemory.h"

#include "engine/core/Engine.h"

#include <new>

namespace engine {
namespace {

bool outOfMemoryOnce = false;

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
    outOfMemoryOnce = true;
    ShutDownApplication(kOutOfMemoryExitStatus);
}

} // namespace engine
