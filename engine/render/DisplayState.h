#pragma once

#include <cstdint>

namespace engine {

// Pixel formats of the primary surface, as the display set-up records them in PixelFormatCode.
inline constexpr std::uint32_t kPixelFormatPalette8 = 0;
inline constexpr std::uint32_t kPixelFormatRgb555 = 1;
inline constexpr std::uint32_t kPixelFormatRgb565 = 2;
inline constexpr std::uint32_t kPixelFormatRgb24 = 3;

// Display state shared by the whole engine, kept by the screen.
extern std::uint32_t PixelFormatCode;
// Set while a low-resolution (320x200) display is in use; rasters pick their folder from it.
extern bool LowResolutionActive;
// Set when a hardware 3D device was chosen.
extern bool HardwareAvailable;
// The number of the next screen-shot file; counts up for the life of the process.
extern std::uint32_t ScreenShotCounter;

// Puts the display state back to its start values.
void ResetDisplayState();

} // namespace engine
