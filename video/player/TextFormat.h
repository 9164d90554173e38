/*
 * Formats twice, first to measure and then straight into the string's own storage.
 */
#pragma once

#include <cstdio>
#include <string>

namespace video {

// Appends printf-style formatted text of any length.
template <typename... Args> void AppendFormatted(std::string& out, const char* format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    // An empty result or a formatting error leaves out as it was.
    if (length <= 0)
        return;
    const std::size_t at = out.size();
    // The extra byte takes snprintf's terminator and is trimmed afterwards. No argument may point
    // into out, whose storage can move here.
    out.resize(at + static_cast<std::size_t>(length) + 1);
    std::snprintf(out.data() + at, static_cast<std::size_t>(length) + 1, format, args...);
    out.resize(at + static_cast<std::size_t>(length));
}

} // namespace video
