/*
 * Creating, writing, closing and moving follow one another, and a failure at any step falls
 * through to a single exit that removes the temporary and returns false.
 */
#include "game/files/ReplaceFile.h"

#include "game/files/FileNames.h"
#include "platform/WinError.h"
#include "platform/fs/FileHandle.h"

#include <string>

namespace game {

bool WriteReplacing(engine::BinaryFile& file, const char* folder, const char* name, std::string_view title,
    const std::function<void(engine::BinaryFile&)>& writeBody)
{
    const std::string target = std::string(folder) + name;
    const std::string temporary = std::string(name) + ".new";
    MakeFolders(folder);
    if (file.Create(folder, temporary.c_str(), title))
        writeBody(file);
    // Close stands first so that it runs even after a failed Create, and so that the file is
    // closed before the move or the delete below. An error left by the body or by closing blocks
    // the move.
    const bool written = file.Close() && !file.HasError();
    const std::string temporaryPath = std::string(folder) + temporary;
    if (written) {
        const std::uint32_t moved = platform::fs::MoveFile(temporaryPath, target);
        if (moved == platform::winerror::kSuccess)
            return true;
        file.SetError(moved);
    }
    (void)platform::fs::DeleteFile(temporaryPath);
    // The error is the file's, not the temporary's: the box names the file that was to be replaced.
    file.NameFile(folder, name);
    return false;
}

} // namespace game
