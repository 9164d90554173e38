// The exports that belong to the library as a whole.

#include "video/api/LibraryPlatform.h"
#include "video/api/Quilst32.h"

extern "C" {

std::int32_t OnMMXBox()
{
    // The decoder is portable code with no MMX paths.
    return 0;
}

void QstSetPlatform(platform::Platform* platform)
{
    video::UseLibraryPlatform(platform);
}

} // extern "C"
