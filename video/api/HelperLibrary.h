#pragma once

#include "platform/dynlib/DynamicLibrary.h"

#include <string>
#include <string_view>

namespace video {

// The folder this library was loaded from: helper libraries (the colour tables, the auxiliary
// library) are loaded from there by absolute path only, never through the search path.
std::string OwnFolder();

// Loads helper library `name` ("quils555") from OwnFolder(); false when it is not there.
[[nodiscard]] bool LoadHelperLibrary(platform::DynamicLibrary& library, std::string_view name);

} // namespace video
