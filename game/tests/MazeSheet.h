#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace game::test {

// A maze source as a spreadsheet would export it: cells by line and cell number (both from 1),
// every line written with a comma after each cell and a few empty cells to spare.
class MazeSheet {
public:
    // An empty 8 x 8 maze named TEST for one local player.
    explicit MazeSheet(unsigned size = 8)
        : size_(size)
    {
        Set(1, 10, "Test");
        Set(2, 10, "A small test maze");
        Set(4, 4, std::to_string(size));
        Set(4, 8, std::to_string(size));
        Set(4, 22, "1");
        Set(5, 10, "PERCENT");
        Set(5, 22, "50");
        Set(7, 10, "Default.zkt");
        Set(11, 6, "0");
        Set(11, 14, "USER");
    }

    MazeSheet& Set(unsigned line, unsigned cell, std::string text)
    {
        cells_[{ line, cell }] = std::move(text);
        return *this;
    }
    // The code cell and the grid-A wall of a maze cell.
    MazeSheet& Code(unsigned row, unsigned column, std::string code) { return Set(17 + 2 * row, 2 * column + 2, code); }
    MazeSheet& WallA(unsigned row, unsigned column, std::string token)
    {
        return Set(17 + 2 * row, 2 * column + 3, token);
    }
    MazeSheet& WallB(unsigned row, unsigned column, std::string token)
    {
        return Set(18 + 2 * row, 2 * column + 2, token);
    }

    // The sheet's text. Every player the sheet names that no code cell places gets a start cell in
    // the last row, in its first cells that hold no code, since a maze without them is refused.
    std::string Text() const
    {
        auto cells = cells_;
        const auto count = cells.find({ 4, 22 });
        const unsigned players = count == cells.end() ? 0 : static_cast<unsigned>(std::atoi(count->second.c_str()));
        unsigned column = 0;
        for (unsigned slot = 0; slot < players && slot < 8; ++slot) {
            const std::string code = "P" + std::to_string(slot);
            bool placed = false;
            for (const auto& [at, text] : cells)
                placed = placed || (at.first >= 17 && at.first % 2 == 1 && at.second % 2 == 0 && text == code);
            while (!placed && column < size_ && cells.contains({ 17 + 2 * (size_ - 1), 2 * column + 2 }))
                ++column;
            if (!placed && column < size_)
                cells[{ 17 + 2 * (size_ - 1), 2 * column + 2 }] = code;
        }
        std::string text;
        const unsigned lines = 16 + 2 * size_;
        const unsigned width = 2 * size_ + 6 > 40 ? 2 * size_ + 6 : 40;
        for (unsigned line = 1; line <= lines; ++line) {
            for (unsigned cell = 1; cell <= width; ++cell) {
                if (auto found = cells.find({ line, cell }); found != cells.end())
                    text += found->second;
                else if (cell == 1 && line >= 17)
                    text += line % 2 ? "Row" : "Walls";
                text += ',';
            }
            text += "\r\n";
        }
        return text;
    }

private:
    unsigned size_;
    std::map<std::pair<unsigned, unsigned>, std::string> cells_;
};

} // namespace game::test
