#include "engine/render/DisplayState.h"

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

} // namespace engine
