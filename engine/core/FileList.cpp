/*
 * Collects the names of the files that match a pattern, building the result aside so that the
 * stored names are replaced only when something was found.
 */
#include "engine/core/FileList.h"

#include "platform/WinError.h"
#include "platform/fs/FileFinder.h"

namespace engine {

void FileList::Init()
{
    names.clear();
    count = 0;
    index = -1;
}

void FileList::Scan()
{
    // Callers go by count, not names.size(), since old names can outlive an empty scan.
    count = 0;
    if (pattern.empty())
        return;
    std::vector<std::string> found;
    platform::fs::FileFinder finder;
    platform::fs::FoundFile file;
    for (std::uint32_t result = finder.FindFirst(pattern, file); result == platform::winerror::kSuccess;
         result = finder.FindNext(file))
        found.push_back(file.name);
    if (found.empty())
        return;
    names = std::move(found);
    count = names.size();
}

} // namespace engine
