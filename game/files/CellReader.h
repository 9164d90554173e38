#pragma once

#include <cstdint>
#include <string>

namespace engine {
class File;
}

namespace game {

// Reads a comma-separated design sheet cell by cell: each cell upper-cased, at most 31 characters,
// complete only when a comma follows it; the rest of a line is dropped with the file's line reader
// (which passes over blank lines and lines that start with "#"). Cells are counted from 1.
class CellReader {
public:
    static constexpr std::size_t kMaxLine = 1024;

    explicit CellReader(engine::File& file)
        : file_(file)
    {
    }

    // The next cell of the current line; empty at the end of the file.
    std::string Next();
    // Reads cells up to cell n of the line (counting from the cells already read) and returns it.
    std::string Cell(unsigned n);
    // Drops the rest of the current line and starts the next.
    void DropLine();
    // The rest of the current line as the line reader gives it (case kept), and starts the next.
    std::string RestOfLine();

private:
    engine::File& file_;
    unsigned read_ = 0; // cells read from the current line
};

// The leading decimal digits of a cell (an optional sign first); none gives 0. Large values stop
// growing at the 32-bit limit.
std::uint32_t CellNumber(const std::string& cell);

} // namespace game
