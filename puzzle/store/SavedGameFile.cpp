/*
 * Stores the saved game under a fixed name in one folder. Reading passes whatever bytes it
 * obtained to ParseSavedGame, and writing goes through a temporary file that replaces the real one
 * as its last step.
 */
#include "puzzle/store/SavedGameFile.h"

#include "platform/WinError.h"
#include "platform/fs/FileHandle.h"

#include <array>

namespace puzzle {

namespace fs = platform::fs;
namespace winerror = platform::winerror;

namespace {

constexpr char kTemporarySuffix[] = ".new";

} // namespace

SavedGameFile::SavedGameFile(const std::string& folder)
    : path_(folder)
{
    // An empty folder gets no slash, which would turn the relative name into a path at the root.
    if (!path_.empty() && path_.back() != '/' && path_.back() != '\\')
        path_ += '/';
    path_ += kFileName;
}

SavedGameStatus SavedGameFile::Read(SavedGame& game) const
{
    fs::FileHandle file;
    if (file.Open(path_, fs::FileHandle::kGenericRead, fs::FileHandle::Disposition::OpenExisting) != winerror::kSuccess)
        return SavedGameStatus::NoGame;
    std::array<std::uint8_t, SavedGame::kFileSize> bytes {};
    std::size_t filled = 0;
    // A read may return fewer bytes than asked for, so it repeats until the buffer is full, the
    // file ends or a read fails.
    while (filled < bytes.size()) {
        std::size_t got = 0;
        if (file.Read(bytes.data() + filled, bytes.size() - filled, got) != winerror::kSuccess || got == 0)
            break;
        filled += got;
    }
    return ParseSavedGame(std::span(bytes.data(), filled), game);
}

std::uint32_t SavedGameFile::Write(const SavedGame& game) const
{
    const std::string temporary = path_ + kTemporarySuffix;
    const std::vector<std::uint8_t> bytes = FormatSavedGame(game);
    fs::FileHandle file;
    std::uint32_t result
        = file.Open(temporary, fs::FileHandle::kGenericWrite, fs::FileHandle::Disposition::CreateAlways);
    if (result != winerror::kSuccess)
        return result;
    std::size_t written = 0;
    result = file.Write(bytes.data(), bytes.size(), written);
    // The file is closed before the rename, and a close error counts unless the write already
    // failed.
    const std::uint32_t closed = file.Close();
    if (result == winerror::kSuccess)
        result = closed;
    if (result == winerror::kSuccess)
        result = fs::MoveFile(temporary, path_);
    if (result != winerror::kSuccess)
        (void)fs::DeleteFile(temporary);
    return result;
}

void SavedGameFile::Remove() const
{
    (void)fs::DeleteFile(path_);
}

} // namespace puzzle
