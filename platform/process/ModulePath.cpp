/*
 * Finds the program's folder from the /proc/self/exe link.
 */
#include "platform/process/ModulePath.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::string ModuleFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminating zero, so the length must bound the text.
    const std::string file(path, static_cast<std::size_t>(length));
    // "/opt/app/run" gives "/opt/app/".
    return file.substr(0, file.find_last_of('/') + 1);
}

} // namespace platform
