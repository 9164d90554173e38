#pragma once

#include "platform/draw/DisplayConfig.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

// The driver and device tables hold this many entries; enumeration past it is dropped.
inline constexpr std::size_t kMaxDisplayTableEntries = 16;

// Picks the display driver for the render mode of TheDisplayOptions. In render mode 0 without any
// 3D driver it lowers the render mode to emulation, sets useRasteriser and clears lowResolution
// and HardwareAvailable. Answers the index of the driver; the table must not be empty.
std::size_t ChooseDriver(const std::vector<platform::DriverInfo>& drivers);

// Picks the 3D device for the render mode, lowering a hardware choice to emulation as the driver
// choice does. Answers the device's index, or none when no device qualifies.
std::optional<std::size_t> ChooseDevice(const std::vector<platform::DeviceInfo>& devices);

} // namespace engine
