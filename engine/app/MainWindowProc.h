#pragma once

#include "platform/window/WindowMessage.h"

#include <cstdint>
#include <string>

namespace engine {

// The window procedure: destroy and close end the program (close only when the application
// agrees), activation pauses and resumes the application.
std::int64_t MainWindowProc(const platform::WindowMessage& message);

} // namespace engine
