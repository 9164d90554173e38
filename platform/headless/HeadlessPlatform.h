#pragma once

#include "platform/Platform.h"

namespace platform::headless {

// The headless platform: no window; sound mixed at the pace of the clock (recorded to the wave file
// PLATFORM_SOUND_RECORD names, if any); message boxes on standard error with answers from
// PLATFORM_MESSAGEBOX_ANSWERS.
std::unique_ptr<Platform> CreatePlatform(const Environment& env);

} // namespace platform::headless
