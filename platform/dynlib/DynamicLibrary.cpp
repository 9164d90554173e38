/*
 * Wraps dlopen, dlsym and dlclose around a single handle and finds a module's folder from an
 * address inside it. Both ways of opening close the former handle first, so a failed open leaves
 * the object closed rather than on its old library.
 */
#include "platform/dynlib/DynamicLibrary.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

namespace platform {

std::string DynamicLibrary::ModuleFolder(const void* symbolInModule)
{
    Dl_info info {};
    if (dladdr(symbolInModule, &info) == 0)
        return "";
    // The main program may be known by an empty or relative name; its file is /proc/self/exe.
    const bool named = info.dli_fname != nullptr && info.dli_fname[0] != '\0';
    // Given a null buffer, realpath allocates the result, which is why it is freed below.
    char* resolved = realpath(named ? info.dli_fname : "/proc/self/exe", nullptr);
    if (!resolved)
        return "";
    std::string path = resolved;
    std::free(resolved);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    // A file directly in the root keeps the slash: "/a.so" gives "/", "/usr/lib/a.so" gives
    // "/usr/lib".
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string DynamicLibrary::FileName(std::string_view name)
{
    return "lib" + std::string(name) + ".so";
}

bool DynamicLibrary::OpenInFolder(const std::string& folder, std::string_view name)
{
    Close();
    if (folder.empty() || folder[0] != '/' || name.empty() || name.find('/') != std::string_view::npos
        || name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    const std::string path = (folder == "/" ? "" : folder) + "/" + FileName(name);
    // RTLD_NOW resolves every function at once, so a missing one fails here and not at its first
    // call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

bool DynamicLibrary::OpenSystem(const char* soname)
{
    Close();
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return handle_ != nullptr;
}

void* DynamicLibrary::Symbol(const char* symbolName) const
{
    return handle_ ? dlsym(handle_, symbolName) : nullptr;
}

void DynamicLibrary::Close()
{
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

} // namespace platform
