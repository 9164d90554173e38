#pragma once

#include <string>
#include <string_view>

namespace platform {

// A shared library loaded at run time. The program's own libraries are only ever loaded by absolute
// path from the folder of the module that asks, never through the loader's search path, so nothing
// placed on LD_LIBRARY_PATH or in the current folder can stand in for them. A system library that a
// program would otherwise be linked with is loaded by its versioned name, found as the dynamic
// linker finds the libraries a program is linked with.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { Close(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The folder (without a trailing slash, links resolved) of the module that holds
    // `symbolInModule`; empty when it cannot be found.
    static std::string ModuleFolder(const void* symbolInModule);
    // The file name of library `name` on this system: "quils555" gives "libquils555.so".
    static std::string FileName(std::string_view name);

    // Loads `name` (a bare library name, no path) from `folder`; false for a name holding a path
    // separator or "..", or when the file is missing or cannot be loaded.
    [[nodiscard]] bool OpenInFolder(const std::string& folder, std::string_view name);
    // Loads the system library `soname` ("libcurl.so.4"); false when it cannot be loaded. Once
    // loaded it stays until the process ends, as a linked library would, so that its threads and
    // exit handlers never outlive its code.
    [[nodiscard]] bool OpenSystem(const char* soname);
    // The address of an exported symbol, or null.
    void* Symbol(const char* symbolName) const;
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

} // namespace platform
