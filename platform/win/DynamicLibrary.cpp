/*
 * Loads shared libraries through the POSIX dl calls and finds the folder of a loaded module. The
 * object that Open returns owns the dlopen handle and closes it when destroyed, so addresses from
 * Symbol should not be used after that.
 */
#include "platform/win/DynamicLibrary.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace platform {

DynamicLibrary::~DynamicLibrary()
{
    dlclose(handle_);
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& absolutePath, std::string* error)
{
    if (absolutePath.empty() || absolutePath.front() != '/') {
        if (error != nullptr)
            *error = "not an absolute path: " + absolutePath;
        return nullptr;
    }
    // RTLD_NOW makes an unresolved symbol fail here rather than at its first call; RTLD_LOCAL
    // keeps the library's symbols from resolving references in libraries loaded later.
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (error != nullptr) {
            const char* reason = dlerror();
            *error = reason != nullptr ? reason : "cannot load " + absolutePath;
        }
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

void* DynamicLibrary::Symbol(const char* name) const
{
    return dlsym(handle_, name);
}

std::string ModuleFolder(const void* addressInModule)
{
    Dl_info info {};
    if (dladdr(addressInModule, &info) == 0 || info.dli_fname == nullptr)
        return {};
    // dli_fname is the name the module was loaded by; make it absolute.
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved) == nullptr)
        return {};
    std::string path(resolved);
    const std::size_t slash = path.rfind('/');
    // A slash at 0 is the root and is kept: "/a.so" gives "/", "/opt/a.so" gives "/opt".
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace platform
