#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::fs {

// The process's current folder, as an absolute path ending without a separator.
std::string CurrentDirectory();

// Makes the folder current; a Windows error number (0 on success).
[[nodiscard]] std::uint32_t SetCurrentDirectory(std::string_view windowsPath);

} // namespace platform::fs
