#pragma once

#include "platform/draw/DecodedImage.h"

#include <cstdint>
#include <string_view>

namespace platform {

// The largest picture file read; every picture of the program is far smaller.
inline constexpr std::int64_t kLargestPictureFile = 64 * 1024 * 1024;

// Loads a picture file by its Windows-style name (resolved without regard to case): a bitmap
// ("BM") or a binary pixmap ("P6"), told apart by their first bytes. A file that cannot be opened
// or read, or is larger than kLargestPictureFile, gives CannotRead, with the Windows error number
// in `systemError` when asked for; otherwise the reader's status.
[[nodiscard]] ImageStatus LoadPictureFile(
    std::string_view windowsPath, DecodedImage& out, std::uint32_t* systemError = nullptr);

} // namespace platform
