#pragma once

#include <array>
#include <cstdint>

namespace video {

// The 40-byte little-endian format record given to a caller's audio sink.
struct SinkFormat {
    static constexpr std::size_t kSize = 40;

    static SinkFormat Make(std::uint16_t channels, std::uint32_t rate);

    std::uint16_t Channels() const;
    std::uint16_t BlockAlign() const;

    std::array<std::uint8_t, kSize> bytes {};
};

} // namespace video
