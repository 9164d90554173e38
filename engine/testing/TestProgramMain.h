#pragma once

#include "engine/app/WinMain.h"

#include <functional>
#include <string>

namespace engine {

// Starts a test program the way the game starts: the platform chosen from the environment, the
// engine attached to it, the out-of-memory exit installed and the arguments joined into one
// command line for WinMain. `onArgument` sees each argument first; `onStart` runs just before
// WinMain. Answers 2 when no backend can start.
int RunTestProgram(int argc, char** argv, const ProgramEntry& entry,
    const std::function<void(const std::string&)>& onArgument, const std::function<void()>& onStart);

} // namespace engine
