#pragma once

#include <cstdint>

// The library's status codes: 32-bit, facility 0xF in bits 16-27. Negative values are errors,
// 0x400F.... warnings, 0x000F01xx statuses of the work functions, 0 plain success. Hosts test
// errors with "below zero" and the work statuses by their low 16 bits.
namespace video::status {

inline constexpr std::int32_t kSuccess = 0x00000000;
inline constexpr std::int32_t kStopped = 0x000F0100; // play speed between -4 and 4: nothing to do
inline constexpr std::int32_t kPackInVideo = 0x000F0101; // a pack start code in the video data ends a chopped stream
inline constexpr std::int32_t kFrameShown = 0x000F0103;
inline constexpr std::int32_t kRedrawRefused = 0x000F0104; // decoding silently: nothing is drawn
inline constexpr std::int32_t kNothingDue = 0x000F0106; // call again
inline constexpr std::int32_t kNoMoreData = 0x000F0107; // a data-fetch hook has no more data
inline constexpr std::int32_t kFrameDropped = 0x000F010B;
inline constexpr std::int32_t kSeekPastEnd = 0x000F010F; // stopped on the last frame
inline constexpr std::int32_t kPictureDecoded = 0x000F0110;
inline constexpr std::int32_t kPictureSkipped = 0x000F0111;
inline constexpr std::int32_t kEndOfStream = 0x400F0012;
inline constexpr std::uint32_t kEndOfStreamCode = kEndOfStream & 0xFFFF; // as hosts test it
inline constexpr std::int32_t kAlreadyOpen = 0x400F0019;
inline constexpr std::int32_t kInvalidState = static_cast<std::int32_t>(0x800F0010);
inline constexpr std::int32_t kBadArgument = static_cast<std::int32_t>(0x800F0011);
inline constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x800F0013);
inline constexpr std::int32_t kCannotOpen = static_cast<std::int32_t>(0x800F0014);
inline constexpr std::int32_t kFileError = static_cast<std::int32_t>(0x800F0015);
inline constexpr std::int32_t kAccessDenied = static_cast<std::int32_t>(0x800F0016);
inline constexpr std::int32_t kSharingViolation = static_cast<std::int32_t>(0x800F0017);
inline constexpr std::int32_t kUnsupportedVersion
    = static_cast<std::int32_t>(0x800F0018); // also: a spot light too large
inline constexpr std::int32_t kNotOpen = static_cast<std::int32_t>(0x800F001A); // also: no picture to show
inline constexpr std::int32_t kNoFrameIndex = static_cast<std::int32_t>(0x800F0108);
inline constexpr std::int32_t kFrameIndexDamaged = static_cast<std::int32_t>(0x800F010A);
inline constexpr std::int32_t kPictureTooLarge = static_cast<std::int32_t>(0x800F010D);
inline constexpr std::int32_t kNotMpeg = static_cast<std::int32_t>(0x800F010E);

} // namespace video::status
