#pragma once

#include <cstdint>

// Status codes that the display functions answer (facility 0xF).
namespace video::displaystatus {

inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kSilent = 0x000F0104; // redraw asked while the display is silenced
inline constexpr std::uint32_t kBadArgument = 0x800F0010;
inline constexpr std::uint32_t kNotSupported = 0x800F0011;
inline constexpr std::uint32_t kSpotTooLarge = 0x800F0018;
inline constexpr std::uint32_t kNoPlayer = 0x800F001A; // also: no current picture

} // namespace video::displaystatus
