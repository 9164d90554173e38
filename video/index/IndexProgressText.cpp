/*
 * Formats the dialog's message into a fixed buffer, shortening a long path from the front so that
 * the file name stays visible.
 */
#include "video/index/IndexProgressText.h"

#include <array>
#include <cstdio>

namespace video {
namespace {
constexpr const char* kProgressFormat = "%s%s\n\nOn Frame: %5d    Going to: %5d";
constexpr const char* kProgressToEndFormat = "%s%s\n\nOn Frame: %5d    Going to: END";
constexpr const char* kElided = "...";
constexpr std::size_t kShownPathLength = 40;
// Enough for the longest text: 3 + 40 path characters, 26 fixed ones and two 11-character numbers
// make 91.
constexpr std::size_t kTextLimit = 128;
} // namespace

std::string IndexProgressText(const std::string& moviePath, std::int32_t current, std::int32_t target)
{
    // Exactly 40 characters are shown whole; 41 lose the first.
    const bool elide = moviePath.size() > kShownPathLength;
    const std::string shown = elide ? moviePath.substr(moviePath.size() - kShownPathLength) : moviePath;
    std::array<char, kTextLimit> text {};
    if (target == kIndexToEnd)
        std::snprintf(text.data(), text.size(), kProgressToEndFormat, elide ? kElided : "", shown.c_str(), current);
    else
        std::snprintf(text.data(), text.size(), kProgressFormat, elide ? kElided : "", shown.c_str(), current, target);
    return text.data();
}

} // namespace video
