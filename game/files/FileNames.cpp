/*
 * Checks and builds file names that stay inside one folder, sorts open errors into missing and
 * other, and creates folder chains. Names from data files are refused whole when a character is
 * forbidden, while player names are repaired by dropping characters; both use the same character
 * test.
 */
#include "game/files/FileNames.h"

#include "engine/core/ErrorCode.h"
#include "platform/WinError.h"
#include "platform/fs/FileHandle.h"

namespace game {
namespace {

bool IsForbidden(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        if (IsForbidden(c))
            return false;
    }
    // Refuses two dots in a row anywhere, so "a..b" fails while "a.b" passes.
    return name.find("..") == std::string_view::npos;
}

std::string SaveFileBase(std::string_view name, std::size_t limit)
{
    std::string safe;
    for (const char c : name) {
        if (safe.size() == limit)
            break;
        // Drops leading dots and the repeats in a run: "..a..b" becomes "a.b". Dropped characters
        // do not count towards the limit.
        if (IsForbidden(c) || (c == '.' && (safe.empty() || safe.back() == '.')))
            continue;
        safe += c;
    }
    // Windows ignores dots and spaces at the end of a name, so "Bob." and "Bob" would share one
    // file. This runs after the length cut, which can leave such an ending.
    while (!safe.empty() && (safe.back() == '.' || safe.back() == ' '))
        safe.pop_back();
    return safe.empty() ? "PLAYER" : safe;
}

bool IsMissingFileError(std::uint32_t error)
{
    return error == engine::kErrorFileNotFound || error == platform::winerror::kFileNotFound
        || error == platform::winerror::kPathNotFound;
}

void MakeFolders(std::string_view folder)
{
    // Parents come first: "SAVES\MAZES\" creates "SAVES\", then "SAVES\MAZES\". Text after the
    // last separator is not created, and the search starts at 1 to pass over a leading separator.
    for (std::size_t end = folder.find_first_of("\\/", 1); end != std::string_view::npos;
         end = folder.find_first_of("\\/", end + 1)) {
        const std::string_view prefix = folder.substr(0, end + 1);
        if (!platform::fs::DirectoryExists(prefix))
            (void)platform::fs::CreateDirectory(prefix);
    }
}

} // namespace game
