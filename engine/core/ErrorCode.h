#pragma once

#include <cstdint>

namespace engine {

// A 32-bit error: bits 31-30 the severity, bit 29 set for codes of the engine and the application
// (looked up in the message files) and clear for Windows error numbers, bits 29-16 the facility,
// bits 15-0 the number within it. 0 means no error.
using ErrorCode = std::uint32_t;

inline constexpr ErrorCode kNoError = 0;
// Stored when an error is set with the code 0, so that a failure never reads as success.
inline constexpr ErrorCode kErrorUnspecified = 0xE0000000;
inline constexpr ErrorCode kErrorRegisterWindowClass = 0xE0010001;
inline constexpr ErrorCode kErrorFileNotFound = 0xE0070001;
// A record of a binary file that is not what its reader expects (tag, counts or indices).
inline constexpr ErrorCode kErrorWrongRecord = 0xE0070002;
inline constexpr ErrorCode kErrorFileInvalid = 0xE0070003;
// A texture could not be loaded: no display, no picture, no format for it, or no room.
inline constexpr ErrorCode kErrorTextureLoad = 0xE0510000;
inline constexpr ErrorCode kErrorNewerVersion = 0xF0000000;
inline constexpr ErrorCode kErrorListTooLong = 0xF0010000;

inline constexpr bool IsEngineCode(ErrorCode code)
{
    return (code & 0x20000000) != 0;
}

inline constexpr std::uint32_t FacilityOf(ErrorCode code)
{
    return (code >> 16) & 0x3FFF;
}

} // namespace engine
