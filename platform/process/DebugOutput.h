#pragma once

#include "platform/Environment.h"

#include <functional>
#include <string_view>

namespace platform {

// The system debugger's output: diagnostic text that a developer may watch, written to standard
// error. A program's is off unless PLATFORM_DEBUG_OUTPUT=1 asks for it; one made in code writes,
// and tests may redirect it to a sink of their own.
class DebugOutput {
public:
    using Sink = std::function<void(std::string_view text)>;

    static DebugOutput FromEnvironment(const Environment& env);

    void Write(std::string_view text) const;
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    // Null restores standard error.
    void SetSink(Sink sink) { sink_ = std::move(sink); }

private:
    bool enabled_ = true;
    Sink sink_;
};

} // namespace platform
