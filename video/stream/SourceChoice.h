#pragma once

#include <string>
#include <string_view>

namespace video {

// Which source opens a movie path. The prefixes compare with case: "FILE://x" is a file name.
struct SourceChoice {
    enum class Kind { File, Internet };

    static constexpr char kFilePrefix[] = "file://";
    static constexpr char kHttpPrefix[] = "http://";
    static constexpr char kGopherPrefix[] = "gopher://";

    Kind kind = Kind::File;
    std::string location; // the file name after any "file://", or the whole address

    static SourceChoice For(std::string_view path);
};

} // namespace video
