#pragma once

#include "platform/Platform.h"

namespace platform::headless {

// The headless platform: no window or sound device; message boxes on standard error with answers
// from PLATFORM_MESSAGEBOX_ANSWERS.
std::unique_ptr<Platform> CreatePlatform(const Environment& env);

} // namespace platform::headless
