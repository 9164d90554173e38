#pragma once

#include <string>

namespace video {

// The index file beside a movie: its extension (from the last ".") replaced by ".mpj", or ".mpj"
// appended. Empty for a movie that already is a ".mpj" file. Built per call, for any path length.
std::string IndexFileName(const std::string& moviePath);

} // namespace video
