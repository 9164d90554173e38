#pragma once

#include <cstdint>

// The parts of a bitmap file that the reader and the screen-shot writer share.
namespace platform::bmp {

inline constexpr std::uint32_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

} // namespace platform::bmp
