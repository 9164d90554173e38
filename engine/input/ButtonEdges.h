#pragma once

#include "platform/input/InputState.h"

#include <cstdint>
#include <span>

namespace engine {

// The queries every device answers from its button or key bytes of this frame and of the frame
// before (bit 7 set = down); codes past the end are never down.
namespace buttons {

inline bool Down(std::span<const std::uint8_t> bytes, std::uint32_t code)
{
    return code < bytes.size() && (bytes[code] & platform::kDownBit);
}

inline bool Pressed(std::span<const std::uint8_t> now, std::span<const std::uint8_t> before, std::uint32_t code)
{
    return Down(now, code) && !Down(before, code);
}

inline bool Released(std::span<const std::uint8_t> now, std::span<const std::uint8_t> before, std::uint32_t code)
{
    return !Down(now, code) && Down(before, code);
}

} // namespace buttons
} // namespace engine
