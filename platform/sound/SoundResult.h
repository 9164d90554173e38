#pragma once

#include <cstdint>

// Results of the sound device and its buffers, with the numbers the sound code of the game tests
// for (a lost buffer in particular). 0 is success; every failure has the high bit set.
namespace platform::soundresult {

inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kOutOfMemory = 0x8007000E;
inline constexpr std::uint32_t kInvalidParam = 0x80070057;
// The buffer was created without the control (volume, pan or frequency) that the call needs.
inline constexpr std::uint32_t kControlUnavailable = 0x8878001E;
// The call is not valid in the buffer's or device's present state (a second lock, for one).
inline constexpr std::uint32_t kInvalidCall = 0x88780032;
inline constexpr std::uint32_t kBadFormat = 0x88780064;
inline constexpr std::uint32_t kNoDriver = 0x88780078;
// The device was released; the buffer must be restored (and refilled) before it plays again.
inline constexpr std::uint32_t kBufferLost = 0x88780096;
inline constexpr std::uint32_t kUninitialized = 0x887800AA;

inline constexpr bool Failed(std::uint32_t result)
{
    return (result & 0x80000000u) != 0;
}

} // namespace platform::soundresult
