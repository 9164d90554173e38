#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::fs {

// The whole contents of a file (a Windows-style name, resolved as FileHandle does); nothing when it
// cannot be opened or read in full, or is larger than `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view windowsPath, std::int64_t maxBytes);

} // namespace platform::fs
