#pragma once

#include <string>

namespace platform {

// The folder of the running program's file, ending with a separator; empty when unknown.
std::string ModuleFolder();

} // namespace platform
