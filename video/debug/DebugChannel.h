#pragma once

#include "platform/process/DebugOutput.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace video {

// The host's debug channel: formatted text goes to a capture callback the host installs, by
// default to the debugger output; named groups carry a level each. Group names compare without
// regard to case. There is no lock: a host prints from one thread at a time.
class DebugChannel {
public:
    // Receives (user value, text); its answer is handed back by Print.
    using CaptureFn = std::int64_t (*)(std::uint32_t user, const char* text);

    static constexpr char kGlobalGroup[] = "global";
    static constexpr char kEnabledMessage[] = "QVPDEBUG: Group \"%s\" enabled at level %d\n";
    static constexpr std::size_t kTextBufferSize = 512;

    // Null output: the debugger output of the library's platform at the time of each print.
    explicit DebugChannel(const platform::DebugOutput* output);

    // The library's one channel.
    static DebugChannel& Instance();

    // Formats into the 512-byte text buffer, cutting longer text at 511 characters, and answers
    // the callback's result (0 from the default route).
    std::int64_t Print(const char* format, va_list args);
    std::int64_t PrintF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A group's level; an unknown group is added at level 0. A group asked for moves to the front
    // (right behind "global", which always stays first).
    std::int32_t Level(const char* group);
    std::uint32_t SetFlags(std::uint32_t flags);
    std::uint32_t Flags() const { return flags_; }
    // Sets a group's level, adding the group when unknown; changing a known group's level is
    // announced through Print.
    void Enable(const char* group, std::int32_t level);
    // Installs the callback (null: the debugger output again) and the user value; answers the user value.
    std::uint32_t Capture(CaptureFn callback, std::uint32_t user);

    // The group names front to back, for tests and diagnostics.
    std::vector<std::string> GroupNames() const;

private:
    struct Group {
        std::string name;
        std::int32_t level = 0;
    };
    // Index of the group, or -1.
    int Find(const char* name) const;

    const platform::DebugOutput* output_;
    std::vector<Group> groups_; // "global" first
    CaptureFn capture_ = nullptr;
    std::uint32_t user_ = 0;
    std::uint32_t flags_ = 0;
    char text_[kTextBufferSize] = {};
};

} // namespace video
