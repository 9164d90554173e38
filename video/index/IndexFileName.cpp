/*
 * Derives the index path from the movie path by string work alone, without touching the disk.
 */
#include "video/index/IndexFileName.h"

#include "platform/text/AsciiCase.h"

namespace video {
namespace {
constexpr const char* kIndexExtension = ".mpj";
}

std::string IndexFileName(const std::string& moviePath)
{
    const std::size_t dot = moviePath.find_last_of('.');
    const std::size_t slash = moviePath.find_last_of("/\\");
    // A dot in a folder name is not an extension.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    // Case is ignored, so "A.MPJ" gives an empty result too; otherwise the index would share the
    // movie's own path.
    if (hasExtension && platform::EqualsIgnoreCase(moviePath.substr(dot), kIndexExtension))
        return {};
    return (hasExtension ? moviePath.substr(0, dot) : moviePath) + kIndexExtension;
}

} // namespace video
