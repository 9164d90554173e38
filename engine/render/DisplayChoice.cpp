/*
 * Turns the render mode in TheDisplayOptions into an index into the driver table and one into the
 * device table. Both choices can lower that shared mode from hardware to emulation, so a fallback
 * in the driver choice steers a device choice made after it.
 */
#include "engine/render/DisplayChoice.h"

#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"

namespace engine {
namespace {

using platform::DeviceDescription;
using platform::DriverInfo;

bool Has3D(const DriverInfo& driver)
{
    return (driver.caps & DriverInfo::kCaps3D) != 0;
}

bool IsRgb(const DeviceDescription& description)
{
    return (description.colourModel & DeviceDescription::kColourRgb) != 0;
}

bool QualifiesAsHardware(const DeviceDescription& description)
{
    constexpr std::uint32_t kTextureMemory
        = DeviceDescription::kCapsTextureVideoMemory | DeviceDescription::kCapsTextureNonLocalVideoMemory;
    // Either kind of texture memory is enough, but RGB colour and some z-buffer depth are both
    // required.
    return IsRgb(description) && description.zBufferBitDepth != 0 && (description.deviceCaps & kTextureMemory) != 0;
}

// No hardware 3D: the software path with the engine's rasteriser in reserve.
void FallBackToEmulation()
{
    TheDisplayOptions.renderMode = kRenderEmulation;
    TheDisplayOptions.useRasteriser = true;
    HardwareAvailable = false;
    TheDisplayOptions.lowResolution = false;
}

} // namespace

std::size_t ChooseDriver(const std::vector<DriverInfo>& drivers)
{
    // The other modes prefer the first driver without 3D, and settle for driver 0 when all of them
    // have it.
    if (TheDisplayOptions.renderMode != kRenderHardware) {
        for (std::size_t i = 0; i < drivers.size(); ++i)
            if (!Has3D(drivers[i]))
                return i;
        return 0;
    }
    if (TheDisplayOptions.preferPrimaryDriver && !drivers.empty() && Has3D(drivers[0]))
        return 0;
    // Searches from the end, so the last 3D driver wins: with 3D on drivers 0 and 2 the answer is
    // 2. The test precedes the decrement, which lets the unsigned index stop after 0.
    for (std::size_t i = drivers.size(); i-- > 0;)
        if (Has3D(drivers[i]))
            return i;
    FallBackToEmulation();
    return 0;
}

std::optional<std::size_t> ChooseDevice(const std::vector<platform::DeviceInfo>& devices)
{
    if (TheDisplayOptions.renderMode == kRenderHardware) {
        for (std::size_t i = devices.size(); i-- > 0;) {
            if (QualifiesAsHardware(devices[i].hardware)) {
                TheDisplayOptions.useRasteriser = false;
                TheDisplayOptions.lowResolution = false;
                HardwareAvailable = true;
                return i;
            }
        }
        FallBackToEmulation();
    }
    // Deliberately not an else: a failed hardware search has just changed the mode to emulation
    // and continues here.
    if (TheDisplayOptions.renderMode == kRenderEmulation) {
        for (std::size_t i = 0; i < devices.size(); ++i)
            if (IsRgb(devices[i].software))
                return i;
        // Reached only when no software description is RGB, so the first device is taken, and none
        // is answered only for an empty table.
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (!IsRgb(devices[i].software)) {
                FallBackToEmulation();
                return i;
            }
        }
        return std::nullopt;
    }
    // With the rasteriser mode, only a device whose software description is not RGB will do.
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (!IsRgb(devices[i].software))
            return i;
    return std::nullopt;
}

} // namespace engine
