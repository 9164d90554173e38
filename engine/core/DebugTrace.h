#pragma once

#include <string_view>

namespace engine {

// One line of diagnostics on the debugger output of the platform the engine runs on (written only
// when that output is switched on): what the program is doing, for a developer or a test that
// drives the program to follow.
void DebugTrace(std::string_view line);

} // namespace engine
