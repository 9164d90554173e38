// The exports that belong to the library as a whole.

#include "platform/cpu/CpuFeatures.h"
#include "video/api/LibraryPlatform.h"
#include "video/api/Quilst32.h"
#include "video/player/PlayerSettings.h"

extern "C" {

std::int32_t OnMMXBox()
{
    // Decided once per process: the "Force MMX" registry value when present, else the processor.
    static const std::uint32_t mmx
        = video::PlayerSettings(video::LibraryPlatform().registry).DecideMmx(platform::HostCpu());
    return static_cast<std::int32_t>(mmx);
}

void QstSetPlatform(platform::Platform* platform)
{
    video::UseLibraryPlatform(platform);
}

} // extern "C"
