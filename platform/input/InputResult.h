#pragma once

#include <cstdint>

namespace platform {

// Results of the input devices, with the numbers the engine stores in its error words.
namespace inputresult {
inline constexpr std::uint32_t kOk = 0;
// Success with nothing done: already acquired, or a Poll on a device that needs none.
inline constexpr std::uint32_t kNoEffect = 1;
// The device was acquired and lost it (the program went to the background).
inline constexpr std::uint32_t kInputLost = 0x8007001E;
inline constexpr std::uint32_t kNotAcquired = 0x8007000C;
inline constexpr std::uint32_t kNotInitialized = 0x80070015;
// Another program holds the device: acquiring in the background.
inline constexpr std::uint32_t kOtherAppHasPriority = 0x80070005;
inline constexpr std::uint32_t kInvalidArgument = 0x80070057;
// The device is gone or does not do what was asked.
inline constexpr std::uint32_t kUnsupported = 0x80004001;
inline constexpr std::uint32_t kDeviceNotFound = 0x80040154;

inline constexpr bool Succeeded(std::uint32_t result)
{
    return (result & 0x80000000u) == 0;
}
} // namespace inputresult

} // namespace platform
