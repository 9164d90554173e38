#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// Maps a Windows-style name ("ART\\lowres\\exit.BMP", "C:\\GAME\\DATA\\") onto this file system:
// backslashes become slashes and each component that exists is matched without regard to case,
// so data authored under one spelling is found under another. Components that do not exist yet
// keep the spelling given (a file about to be created). A drive letter prefix is dropped.
std::string ResolvePath(std::string_view windowsPath);

// Matches a name against a pattern with "*" (any run) and "?" (any one character), without regard
// to case. "*.*" matches every name, as on Windows.
bool WildcardMatch(std::string_view pattern, std::string_view name);

} // namespace platform::fs
