/*
 * Searches a folder in one go and then hands out the results one at a time. FindFirst reads the
 * folder, keeps the matching entries in matches_, sorts them and returns the first through
 * FindNext, which just advances next_. Files created or deleted later therefore do not disturb a
 * search in progress.
 */
#include "platform/fs/FileFinder.h"

#include "platform/WinError.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/WindowsPath.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace platform::fs {

std::uint32_t FileFinder::FindFirst(std::string_view windowsPattern, FoundFile& found)
{
    matches_.clear();
    next_ = 0;
    std::string pattern(windowsPattern);
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    const std::size_t slash = pattern.find_last_of('/');
    // The separator stays with the folder part, so "\*.BMP" searches the root and not the current
    // folder.
    const std::string folderPart = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::string folder = folderPart.empty() ? "." : ResolvePath(folderPart);

    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return winerror::kPathNotFound;
    if (folder.back() != '/')
        folder += '/';
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!WildcardMatch(namePattern, name))
            continue;
        FoundFile file;
        file.name = name;
        struct stat st { };
        // stat follows links, so a link reports its target's type and size. When it fails, as for
        // a dangling link, the entry is still listed with its default values.
        if (::stat((folder + name).c_str(), &st) == 0) {
            file.isDirectory = S_ISDIR(st.st_mode);
            file.size = static_cast<std::uint64_t>(st.st_size);
            file.dosStamp = ToDosDateTime(st.st_mtime);
        }
        matches_.push_back(std::move(file));
    }
    ::closedir(dir);
    std::sort(matches_.begin(), matches_.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    if (matches_.empty())
        return winerror::kFileNotFound;
    return FindNext(found);
}

std::uint32_t FileFinder::FindNext(FoundFile& found)
{
    if (next_ >= matches_.size())
        return winerror::kNoMoreFiles;
    found = matches_[next_++];
    return winerror::kSuccess;
}

} // namespace platform::fs
