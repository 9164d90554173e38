#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::fs {

// Reads the whole contents of a file (a Windows-style name, resolved as FileHandle does) into
// `bytes`; answers the system error: kSuccess, the error of opening or reading, kNotEnoughMemory
// when the file is larger than `maxBytes`, kHandleEof when it was cut short while read.
std::uint32_t ReadWholeFile(std::string_view windowsPath, std::int64_t maxBytes, std::vector<std::uint8_t>& bytes);

// The whole contents of a file; nothing when it cannot be opened or read in full, or is larger
// than `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view windowsPath, std::int64_t maxBytes);

} // namespace platform::fs
