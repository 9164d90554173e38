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
    const bool written = file.Close() && !file.HasError();
    const std::string temporaryPath = std::string(folder) + temporary;
    if (!written) {
        (void)platform::fs::DeleteFile(temporaryPath);
        return false;
    }
    if (const std::uint32_t moved = platform::fs::MoveFile(temporaryPath, target);
        moved != platform::winerror::kSuccess) {
        file.SetError(moved);
        (void)platform::fs::DeleteFile(temporaryPath);
        return false;
    }
    return true;
}

} // namespace game
