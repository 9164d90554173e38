/*
 * Renames a save file that could not be read and tells the player what became of it. The error is
 * taken from the file first, then the file is closed, a free name is looked for, the file is
 * moved, and the result of the move picks one of two messages.
 */
#include "game/files/DamagedFile.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/TextFormat.h"
#include "platform/WinError.h"
#include "platform/fs/FileHandle.h"

namespace game {
namespace {

constexpr const char* kSetAsideFormat = "The file %s in %s could not be read:\r\n\r\n%s\r\n"
                                        "It was kept as %s, and the defaults are used in its place.";
constexpr const char* kNotSetAsideFormat = "The file %s in %s could not be read:\r\n\r\n%s\r\n"
                                           "It could not be set aside either:\r\n\r\n%s\r\n"
                                           "The defaults are used in its place.";
// Earlier damaged copies are kept too: the first free name of "<name>.bad", "<name>.bad2", ...
constexpr int kMaxKeptCopies = 99;

std::string FreeKeptName(const std::string& folder, const std::string& name)
{
    // Each round tests the name made by the round before: with "A.DAT.bad" present and
    // "A.DAT.bad2" free, the second round stops at "A.DAT.bad2". A folder of that name counts as
    // taken too.
    std::string kept = name + ".bad";
    for (int copy = 2; copy <= kMaxKeptCopies; ++copy) {
        const std::string path = folder + kept;
        if (!platform::fs::FileExists(path) && !platform::fs::DirectoryExists(path))
            break;
        kept = name + ".bad" + std::to_string(copy);
    }
    return kept;
}

} // namespace

std::string SetAsideDamaged(engine::BinaryFile& file, const char* folder, const char* name)
{
    // Must come before ClearError, which would lose the reason. A file without an error of its own
    // was read but its contents were refused, so it is reported as invalid.
    const engine::ErrorCode error = file.HasError() ? file.GetError() : engine::kErrorFileInvalid;
    // Windows can refuse to rename a file that is still open, so the handle goes before the move.
    file.Close();
    file.ClearError();
    // Both messages take the file and folder names from this object.
    file.NameFile(folder, name);
    const std::string reason = engine::Base::GetErrorText(error);
    std::string kept = FreeKeptName(folder, name);
    const std::uint32_t moved = platform::fs::MoveFile(std::string(folder) + name, std::string(folder) + kept);
    std::string text;
    if (moved == platform::winerror::kSuccess) {
        text = engine::FormatText(kSetAsideFormat, { file.GetFileName(), file.GetFolder(), reason, kept });
    } else {
        // The empty name tells the caller that the file is still in its old place.
        kept.clear();
        text = engine::FormatText(
            kNotSetAsideFormat, { file.GetFileName(), file.GetFolder(), reason, engine::Base::GetErrorText(moved) });
    }
    engine::ErrorBox::Show(engine::ErrorBox::kExclamation, engine::ErrorBox::kOk, text);
    return kept;
}

} // namespace game
