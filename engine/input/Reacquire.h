#pragma once

#include "platform/input/InputDevice.h"
#include "platform/input/InputResult.h"

#include <cstdint>

namespace engine {

// How often one read re-acquires a device that keeps losing its acquisition; a device that never
// stays acquired must not hang the frame.
inline constexpr int kMaxReacquire = 8;

// Reads with `read`; while the result is one that `lost` accepts, acquires the device again and
// reads once more, up to kMaxReacquire times. A failing Acquire ends the attempts with its code.
template <typename Read, typename Lost>
std::uint32_t ReadWithReacquire(platform::InputDevice& device, Read read, Lost lost)
{
    std::uint32_t result = read();
    for (int attempt = 0; lost(result) && attempt < kMaxReacquire; ++attempt) {
        const std::uint32_t acquired = device.Acquire();
        if (!platform::inputresult::Succeeded(acquired))
            return acquired;
        result = read();
    }
    return result;
}

} // namespace engine
