#pragma once

#include <cstdint>
#include <string>

namespace video {

// The heading of the index progress dialog.
inline constexpr const char* kIndexProgressHeading = "Creating Index for Exact Seeking For:";
// A target of this value means "to the end of the movie".
inline constexpr std::int32_t kIndexToEnd = 2147483647;

// The dialog's progress line: the movie path (its last 40 characters behind "..." when longer),
// the frame reached and the target; at most 127 characters.
std::string IndexProgressText(const std::string& moviePath, std::int32_t current, std::int32_t target);

} // namespace video
