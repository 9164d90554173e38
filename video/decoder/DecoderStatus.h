#pragma once

#include <cstdint>

namespace video {

// Results of the picture decoder.
inline constexpr std::uint32_t kStatusPictureHandled = 0xF0110;
inline constexpr std::uint32_t kStatusPictureDropped = 0xF0111;
inline constexpr std::uint32_t kStatusTryLater = 0xF0106;
inline constexpr std::uint32_t kStatusPackStart = 0xF0101; // also: the stream data has ended
inline constexpr std::uint32_t kStatusEndOfStream = 0x400F0012;
inline constexpr std::uint32_t kStatusBadData = 0x800F0010;
inline constexpr std::uint32_t kStatusPictureTooLarge = 0x800F010D;
// A P or B slice that reached the last macroblock of the picture.
inline constexpr std::uint32_t kStatusSliceAtEnd = 0xF0101;

} // namespace video
