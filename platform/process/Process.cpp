/*
 * Ends the process through std::exit, so atexit handlers and static destructors still run.
 */
#include "platform/process/Process.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void SystemProcess::Exit(int status)
{
    std::fflush(nullptr);
    std::exit(status);
}

} // namespace platform
