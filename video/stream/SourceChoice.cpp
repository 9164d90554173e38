/*
 * Sorts a movie path by its prefix into a file or an internet address; a path without a known
 * prefix counts as a file name.
 */
#include "video/stream/SourceChoice.h"

namespace video {

SourceChoice SourceChoice::For(std::string_view path)
{
    if (path.starts_with(kFilePrefix))
        return { Kind::File, std::string(path.substr(sizeof kFilePrefix - 1)) };
    if (path.starts_with(kHttpPrefix) || path.starts_with(kGopherPrefix))
        return { Kind::Internet, std::string(path) };
    return { Kind::File, std::string(path) };
}

} // namespace video
