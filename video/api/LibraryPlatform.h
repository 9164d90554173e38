#pragma once

#include "platform/Platform.h"

namespace video {

// The platform services the library uses (registry, debugger output, the environment). A host
// that has built its Platform hands it over with UseLibraryPlatform (the export QstSetPlatform)
// before its first open; a host that does not gets one built on first use from the process
// environment: the registry file named by PLATFORM_REGISTRY (or the user's default), debugger
// output on standard error unless PLATFORM_DEBUG_OUTPUT=0.
platform::Platform& LibraryPlatform();
// Null returns to the library's own default. The platform must outlive every session.
void UseLibraryPlatform(platform::Platform* platform);

} // namespace video
