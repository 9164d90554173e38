#pragma once

#include "video/api/Status.h"
#include "video/decoder/DecoderStatus.h"

#include <cstdint>

namespace video {

// Results of the work loop and the display decision; the decoder results it reacts to are the
// decoder's own (video/decoder/DecoderStatus.h).
inline constexpr std::uint32_t kWorkStopped = 0x000F0100;
inline constexpr std::uint32_t kWorkShown = 0x000F0103;
inline constexpr std::uint32_t kWorkDropped = 0x000F010B;
inline constexpr std::uint32_t kWorkCannotStepBack = 0x800F0108;
// The stream cannot go on: no picture buffer is free and none will be given back.
inline constexpr std::uint32_t kWorkNoPictureBuffer = static_cast<std::uint32_t>(status::kOutOfMemory);

// The status without its severity bits, as hosts compare them.
constexpr std::uint32_t StatusCode(std::uint32_t status)
{
    return status & 0xFFFF;
}

} // namespace video
