#pragma once

#include <string>
#include <vector>

namespace engine {

// The names of the files that match a pattern (a folder and a wildcard, "SAVES\\*.zkm").
class FileList {
public:
    // No names, index -1.
    void Init();
    // Fills the names (without their folder) in name order. A pattern that matches nothing, or
    // an empty one, gives count 0 and keeps the previous names.
    void Scan();

    std::string pattern;
    std::vector<std::string> names;
    std::size_t count = 0;
    int index = -1; // for the caller's use
};

} // namespace engine
