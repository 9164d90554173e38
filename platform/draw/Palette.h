#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// The 256 colours of a palettised display or surface. Entries past a picture's own colour count
// stay black.
struct Palette {
    std::array<PaletteEntry, 256> entries {};
};

} // namespace platform
