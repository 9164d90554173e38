#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// True for a name that stays inside its folder: not empty, no folder separators, no drive, no
// "." or ".." and none of the characters that Windows forbids in file names. Names of mazes and
// themes come from data files and are refused when they are not plain.
bool IsPlainFileName(std::string_view name);

// A player name made safe as a file name: separators, drive colons, the characters Windows forbids
// and control characters are dropped, leading dots too (so ".." cannot climb), and at most `limit`
// characters are kept. A name with nothing left becomes "PLAYER".
std::string SaveFileBase(std::string_view name, std::size_t limit);

// True for the open errors that mean the file is not there (rather than unreadable).
bool IsMissingFileError(std::uint32_t error);

// Creates every missing folder of a Windows-style folder path ("SAVES\\MAZES\\USER\\").
void MakeFolders(std::string_view folder);

} // namespace game
