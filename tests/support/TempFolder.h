#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when the object goes. Its name carries the running test's name, so a folder left behind by a
// killed run shows where it came from.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The full name of a file in the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // The folder as a prefix ending in a separator, for callers that append names.
    std::string Prefix() const { return path_.string() + "/"; }
    // Writes a file (making its folders), or reads one whole; a missing file reads as empty.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string ReadAll(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Makes a folder the working directory for the life of the object and puts the previous one back.
class WorkingDirectoryGuard {
public:
    explicit WorkingDirectoryGuard(const std::filesystem::path& folder);
    ~WorkingDirectoryGuard();
    WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
    WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace testsupport
