/*
 * Defines the shared display globals and registers their names with a single reset function. The
 * reset repeats the initial values, so a changed initialiser must be changed there too.
 */
#include "engine/render/DisplayState.h"

#include "engine/core/GlobalState.h"

namespace engine {

std::uint32_t PixelFormatCode = kPixelFormatRgb565;
bool LowResolutionActive = false;
bool HardwareAvailable = false;
std::uint32_t ScreenShotCounter = 0;

void ResetDisplayState()
{
    PixelFormatCode = kPixelFormatRgb565;
    LowResolutionActive = false;
    HardwareAvailable = false;
    ScreenShotCounter = 0;
}

namespace {
[[maybe_unused]] const bool kDisplayStateRegistered = globals::Register(
    { "PixelFormatCode", "LowResolutionActive", "HardwareAvailable", "ScreenShotCounter" }, ResetDisplayState);
} // namespace

} // namespace engine
