#pragma once

#include <cstdint>

namespace video {

// Results of the work loop and the display decision, and the decoder results it reacts to.
inline constexpr std::uint32_t kWorkStopped = 0x000F0100;
inline constexpr std::uint32_t kWorkDataEnded = 0x000F0101;
inline constexpr std::uint32_t kWorkShown = 0x000F0103;
inline constexpr std::uint32_t kWorkTryLater = 0x000F0106;
inline constexpr std::uint32_t kWorkDropped = 0x000F010B;
inline constexpr std::uint32_t kWorkPictureDecoded = 0x000F0110;
inline constexpr std::uint32_t kWorkPictureSkipped = 0x000F0111;
inline constexpr std::uint32_t kWorkEndOfStream = 0x400F0012;
inline constexpr std::uint32_t kWorkCannotStepBack = 0x800F0108;

// The status without its severity bits, as hosts compare them.
constexpr std::uint32_t StatusCode(std::uint32_t status)
{
    return status & 0xFFFF;
}

} // namespace video
