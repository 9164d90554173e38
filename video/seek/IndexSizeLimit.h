#pragma once

#include <cstdint>
#include <string>

namespace platform {
class MessageBox;
}

namespace video {

// Index entries hold 32-bit offsets, and the index is kept well inside them: a movie of 2 GB or
// more is never indexed, and one close to that gets a warning first.
inline constexpr std::uint64_t kIndexRefusedSize = 2'147'483'648;
inline constexpr std::uint64_t kIndexWarningSize = 0x79BFFFFF;
inline constexpr int kIndexLimitMegabytes = 2047;

// Checks a movie's size before its index is extended, telling the user through the message box
// (null shows nothing). Answers 0, or 0x800F0108 when the movie is too large to index.
[[nodiscard]] std::int32_t CheckIndexableSize(
    std::uint64_t size, const std::string& moviePath, platform::MessageBox* messageBox);

} // namespace video
