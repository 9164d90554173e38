/*
 * Formats debug text into one shared buffer and sends it to the capture callback or, without one,
 * to a debug output. Groups sit in a vector searched from the front, with the global group at
 * index 0, so lookups by Level move other groups to index 1 and keep recently queried ones quick
 * to find. Enable uses the same list and reports level changes through the same print path.
 */
#include "video/debug/DebugChannel.h"

#include "platform/text/AsciiCase.h"
#include "video/api/LibraryPlatform.h"

#include <cstdio>

namespace video {

DebugChannel::DebugChannel(const platform::DebugOutput* output)
    : output_(output)
{
    groups_.push_back({ kGlobalGroup, 0 });
}

DebugChannel& DebugChannel::Instance()
{
    static DebugChannel channel(nullptr);
    return channel;
}

std::int64_t DebugChannel::Print(const char* format, va_list args)
{
    // Bounded: the text never runs past the buffer, however long the formatted result.
    std::vsnprintf(text_, sizeof text_, format ? format : "", args);
    // The callback replaces the debug output for this text. It gets a pointer to the shared
    // buffer, which the next print overwrites.
    if (capture_)
        return capture_(user_, text_);
    (output_ ? *output_ : LibraryPlatform().debugOutput).Write(text_);
    return 0;
}

std::int64_t DebugChannel::PrintF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::int64_t result = Print(format, args);
    va_end(args);
    return result;
}

int DebugChannel::Find(const char* name) const
{
    if (!name)
        return -1;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (platform::EqualsIgnoreCase(groups_[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

std::int32_t DebugChannel::Level(const char* group)
{
    const int index = Find(group);
    if (index == 0)
        return groups_[0].level;
    Group found { group ? group : "", 0 };
    if (index > 0) {
        // Copied before the erase, which destroys the element. The erase and insert pair then
        // moves the group to index 1.
        found = groups_[static_cast<std::size_t>(index)];
        groups_.erase(groups_.begin() + index);
    }
    groups_.insert(groups_.begin() + 1, found);
    return found.level;
}

std::uint32_t DebugChannel::SetFlags(std::uint32_t flags)
{
    flags_ = flags;
    return flags_;
}

void DebugChannel::Enable(const char* group, std::int32_t level)
{
    const int index = Find(group);
    // A new group is added without a message, whereas a known one keeps its place in the list.
    if (index < 0) {
        groups_.insert(groups_.begin() + 1, Group { group ? group : "", level });
        return;
    }
    Group& known = groups_[static_cast<std::size_t>(index)];
    if (known.level == level)
        return;
    PrintF(kEnabledMessage, known.name.c_str(), level);
    known.level = level;
}

std::uint32_t DebugChannel::Capture(CaptureFn callback, std::uint32_t user)
{
    capture_ = callback;
    user_ = user;
    return user_;
}

std::vector<std::string> DebugChannel::GroupNames() const
{
    std::vector<std::string> names;
    for (const Group& group : groups_)
        names.push_back(group.name);
    return names;
}

} // namespace video
