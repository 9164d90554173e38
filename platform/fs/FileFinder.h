#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

struct FoundFile {
    std::string name; // the name as stored on disk, without the folder
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::uint32_t dosStamp = 0; // last-write time, DOS date and time
};

// Find-first/find-next over one folder: the pattern's last component may hold "*" and "?" and is
// matched without regard to case; the folder part is resolved like every other name. Entries come
// in name order so that listings are the same on every machine.
class FileFinder {
public:
    // kFileNotFound when nothing matches, kPathNotFound when the folder is missing.
    [[nodiscard]] std::uint32_t FindFirst(std::string_view windowsPattern, FoundFile& found);
    // kNoMoreFiles after the last match.
    [[nodiscard]] std::uint32_t FindNext(FoundFile& found);

private:
    std::vector<FoundFile> matches_;
    std::size_t next_ = 0;
};

} // namespace platform::fs
