#include "video/session/LibraryDebugger.h"

#include "video/debug/DebugChannel.h"

#include <mutex>

namespace video {

void LibraryDebugger::Write(const char* text)
{
    // The channel formats into one buffer, and the audio thread writes here too.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    DebugChannel::Instance().PrintF("%s", text);
}

} // namespace video
