#pragma once

#include "platform/Platform.h"

namespace platform {

// Builds the platform that PLATFORM_BACKEND names ("sdl" or "headless"); with no value, "sdl" when
// a display is available and "headless" otherwise. Null for an unknown name or when the named
// backend cannot start: the program reports that and exits non-zero.
std::unique_ptr<Platform> CreatePlatform(const Environment& env);

} // namespace platform
