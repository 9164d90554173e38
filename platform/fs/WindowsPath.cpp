/*
 * Translates Windows names to the spelling found on disk and matches names against wildcards.
 * ResolvePath splits the name at its separators and rebuilds it from the left, looking up each
 * component in the folder resolved so far, so the order matters. WildcardMatch works on text alone
 * and does not touch the disk.
 */
#include "platform/fs/WindowsPath.h"

#include "platform/text/AsciiCase.h"

#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace platform::fs {
namespace {

// lstat does not follow links, so a link with a missing target still counts as an existing entry.
bool Exists(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `component` without regard to case, or empty.
std::string FindEntry(const std::string& dir, const std::string& component)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (const dirent* e = ::readdir(d)) {
        if (EqualsIgnoreCase(e->d_name, component)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Iterative matcher with one backtrack point for the last "*".
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; starP and starN record where to resume if that
            // fails.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Lets the last star take one more character and tries again. With "a*b" and "aXbb",
            // the star grows to "X", then to "Xb" because a "b" is left over, and the match
            // succeeds.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string ResolvePath(std::string_view windowsPath)
{
    std::string path(windowsPath);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    // "C:\save" becomes "/save", while "C:save" becomes the relative "save".
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        path.erase(0, 2);

    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test is <= so that "DATA/" yields "DATA" and a final empty part.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }

    std::string resolved = absolute ? "/" : "";
    bool searching = true; // once a component is missing, the rest cannot exist either
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        // Empty parts come from leading, doubled or trailing separators; skipping them turns
        // "A//B" into "A/B".
        if (part.empty()) {
            if (last && !resolved.empty() && resolved.back() != '/')
                resolved += '/'; // keep a trailing separator
            continue;
        }
        std::string name = part;
        if (searching && part != "." && part != "..") {
            const std::string candidate = resolved + part;
            // The exact spelling wins when it exists, so the folder is scanned just on a miss. If
            // several entries then differ only in case, the first one the system lists is taken.
            if (!Exists(candidate)) {
                std::string entry = FindEntry(resolved.empty() ? "." : resolved, part);
                if (entry.empty())
                    searching = false;
                else
                    name = entry;
            }
        }
        resolved += name;
        if (!last)
            resolved += '/';
    }
    return resolved;
}

} // namespace platform::fs
