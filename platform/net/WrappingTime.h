#pragma once

#include <cstdint>

namespace platform::net {

// Milliseconds from `then` to `now` on the wrapping clock; none when `then` is the later (a message
// heard after the instant a poll judges by).
inline std::uint32_t TimeSince(std::uint32_t now, std::uint32_t then)
{
    const auto elapsed = static_cast<std::int32_t>(now - then);
    return elapsed > 0 ? static_cast<std::uint32_t>(elapsed) : 0;
}

} // namespace platform::net
