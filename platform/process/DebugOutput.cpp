/*
 * Passes debug text to the sink if one is set, otherwise to stderr, and drops it while disabled;
 * the environment enables it only with exactly "1".
 */
#include "platform/process/DebugOutput.h"

#include <cstdio>

namespace platform {

DebugOutput DebugOutput::FromEnvironment(const Environment& env)
{
    DebugOutput output;
    output.SetEnabled(env.Get("PLATFORM_DEBUG_OUTPUT") == "1");
    return output;
}

void DebugOutput::Write(std::string_view text) const
{
    if (!enabled_)
        return;
    if (sink_) {
        sink_(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace platform
