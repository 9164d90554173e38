#pragma once

#include <cstdint>

namespace platform::sdl {

// The scan code of the keyboard snapshot for an SDL scan code (a physical key position, so the
// layout does not matter); 0 for keys the snapshot does not show.
std::uint8_t ScanCodeFromSdl(int sdlScancode);

} // namespace platform::sdl
