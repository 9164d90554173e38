#pragma once

#include <cstdint>

namespace engine {

// The display's render mode: 0 hardware, 1 the engine's rasteriser, 2 emulation.
inline constexpr std::uint32_t kRenderHardware = 0;
inline constexpr std::uint32_t kRenderRasteriser = 1;
inline constexpr std::uint32_t kRenderEmulation = 2;

// How the display is set up: the command line fills it at start-up, the driver and device choice
// read it (and lower a hardware choice to emulation when no 3D driver is there), and the screen
// and the 3D drawing follow the render mode.
struct DisplayOptions {
    bool windowed = false;
    bool preferPrimaryDriver = false;
    bool lowResolution = false;
    bool useRasteriser = false;
    std::uint32_t renderMode = kRenderHardware;
};

extern DisplayOptions TheDisplayOptions;

} // namespace engine
