#pragma once

#include <memory>
#include <string>

namespace platform {

// A shared library loaded at run time. Libraries are opened by absolute path only, so that a
// library is never picked up from the search path or the current folder.
class DynamicLibrary {
public:
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Opens the library at an absolute path. Null when the path is relative or the library cannot
    // be loaded; error (if given) then receives the loader's reason.
    static std::unique_ptr<DynamicLibrary> Open(const std::string& absolutePath, std::string* error = nullptr);

    // The address of an exported symbol, or null.
    void* Symbol(const char* name) const;

private:
    explicit DynamicLibrary(void* handle)
        : handle_(handle)
    {
    }
    void* handle_;
};

// The folder (without a trailing slash) of the loaded module (program or shared library) that
// contains the given code or data address; empty when it cannot be found.
std::string ModuleFolder(const void* addressInModule);

} // namespace platform
