/*
 * Reads and changes the working directory of the whole process, reporting failure as an empty
 * string or a Windows error code.
 */
#include "platform/fs/CurrentDirectory.h"

#include "platform/WinError.h"
#include "platform/fs/WindowsPath.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace platform::fs {

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        return {};
    return buffer;
}

std::uint32_t SetCurrentDirectory(std::string_view windowsPath)
{
    const std::string path = ResolvePath(windowsPath);
    // chdir refuses an empty string, so an empty resolved path stands for the current folder.
    if (::chdir(path.empty() ? "." : path.c_str()) == 0)
        return winerror::kSuccess;
    return errno == ENOENT ? winerror::kPathNotFound : winerror::FromErrno(errno);
}

} // namespace platform::fs
