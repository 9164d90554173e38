#pragma once

#include "platform/Platform.h"

namespace platform::sdl {

// Whether a display can be opened (an X11 or Wayland display is named in the environment).
bool DisplayAvailable(const Environment& env);

// The SDL2 platform; null, with the reason on standard error, when SDL cannot start its video system
// or can open no window (unless SDL_VIDEODRIVER chose a driver without windows).
std::unique_ptr<Platform> CreatePlatform(const Environment& env);

} // namespace platform::sdl
