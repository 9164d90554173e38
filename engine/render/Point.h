#pragma once

#include <cstdint>

namespace engine {

class BinaryFile;
class File;

// A position in screen pixels.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    // x, then y, 4 bytes each.
    void Load(BinaryFile& file);
    void Save(BinaryFile& file) const;
    // One line, "x, y" or "x y"; a line without two numbers leaves the point as it was.
    void ParseText(File& file);
};

} // namespace engine
