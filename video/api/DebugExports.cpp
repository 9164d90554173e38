// The debug family of exports.

#include "video/api/Quilst32.h"
#include "video/debug/DebugChannel.h"

#include <cstdarg>

using video::DebugChannel;

extern "C" {

// This and the exports below keep no state of their own; each forwards to
// DebugChannel::Instance().
std::uint32_t QVPCapture(QstCaptureFn callback, std::uint32_t user)
{
    return DebugChannel::Instance().Capture(callback, user);
}

void QVPDBEnable(const char* group, std::int32_t level)
{
    DebugChannel::Instance().Enable(group, level);
}

std::uint32_t QVPDBFlags(std::uint32_t flags)
{
    return DebugChannel::Instance().SetFlags(flags);
}

std::int32_t QVPDBLevel(const char* group)
{
    return DebugChannel::Instance().Level(group);
}

std::int64_t QVPDBPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Print uses up the argument list, so it cannot be passed on again. The result is held because
    // va_end has to run before returning.
    const std::int64_t result = DebugChannel::Instance().Print(format, args);
    va_end(args);
    return result;
}

} // extern "C"
