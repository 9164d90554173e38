#pragma once

#include <cstdint>

namespace platform::net {

// The times every machine of a session keeps to.
// With the keep-alive flag, a machine not heard from for this long is dropped.
inline constexpr std::uint32_t kKeepAliveMs = 5000;
// With the keep-alive flag, every link is pinged this often.
inline constexpr std::uint32_t kPingIntervalMs = 250;
// How long a joiner waits for the host's answer and the other members' welcomes.
inline constexpr std::uint32_t kJoinTimeoutMs = 20000;

} // namespace platform::net
