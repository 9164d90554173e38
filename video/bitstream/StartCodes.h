#pragma once

#include <cstdint>

// The low byte of the MPEG-1 start codes (0x000001xx) that the decoder and the index builder meet.
namespace video::startcode {

inline constexpr std::uint32_t kPictureStart = 0x00;
inline constexpr std::uint32_t kFirstSlice = 0x01;
inline constexpr std::uint32_t kLastSlice = 0xAF;
inline constexpr std::uint32_t kSequenceHeader = 0xB3;
inline constexpr std::uint32_t kSequenceEnd = 0xB7;
inline constexpr std::uint32_t kGroupStart = 0xB8;
inline constexpr std::uint32_t kSystemEnd = 0xB9;
inline constexpr std::uint32_t kPackStart = 0xBA;

} // namespace video::startcode
