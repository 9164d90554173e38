#pragma once

#include "game/actors/PathSearch.h"
#include "game/files/WallKinds.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace game {

inline void PrintTo(const PathSearch::Cell& c, std::ostream* out)
{
    *out << "(" << c.x << ", " << c.y << ")";
}

namespace test {

// A maze drawn as text and put into a cell grid: row x of cells is text line 2x + 1, column y
// text column 2y + 1. A cell shows its tile's owner ('.' nobody, '0'-'7' a colour, ' ' no tile,
// 's' slippery and 't' sticky floor of nobody); between two cells '|' or '-' is a wall, 'm' a wall
// that moves, 'f' a false wall, 'p' a portal entrance entered from the low side, 'q' one entered
// from the high side, anything else open. The border is the maze's edge. The tiles belong to the
// drawing.
class DrawnMaze {
public:
    DrawnMaze(CellGrid& grid, const std::vector<std::string>& picture)
        : grid_(grid)
    {
        const std::uint32_t side = static_cast<std::uint32_t>(picture.size() / 2);
        grid.SetSize(side, side);
        tiles.resize(side * side);
        for (std::uint32_t x = 0; x < side; ++x) {
            for (std::uint32_t y = 0; y < side; ++y) {
                const char owner = picture[2 * x + 1][2 * y + 1];
                grid.SetTile(x * side + y, nullptr);
                if (owner != ' ') {
                    auto& tile = tiles[x * side + y];
                    tile = std::make_unique<Tile>();
                    tile->SetKind(owner == 's' ? Tile::kSlippery : owner == 't' ? Tile::kSticky : Tile::kPlain);
                    if (owner >= '0' && owner <= '7')
                        tile->SetOwnerColor(static_cast<std::uint32_t>(owner - '0'));
                    grid.SetTile(x * side + y, tile.get());
                }
                if (y > 0)
                    Place(picture[2 * x + 1][2 * y], y - 1, x, true);
                if (x > 0)
                    Place(picture[2 * x][2 * y + 1], y, x - 1, false);
            }
        }
    }

    // The piece between cell (row, column) and the next column (acrossColumns) or the next row.
    void Place(char mark, std::uint32_t column, std::uint32_t row, bool acrossColumns)
    {
        std::uint16_t kind = 0;
        if (mark == '|' || mark == '-')
            kind = kFixedWall;
        else if (mark == 'm')
            kind = kPlainWall;
        else if (mark == 'f')
            kind = kFalseWall;
        else if (mark == 'p')
            kind = kPortalInBit | 0x04; // entered going toward the higher row or column
        else if (mark == 'q')
            kind = kPortalInBit | 0x05;
        if (kind == 0)
            return;
        if (acrossColumns)
            ASSERT_TRUE(grid_.PlaceWall(column, row, CreateWallA(kind), 2));
        else
            ASSERT_TRUE(grid_.PlaceWall(column, row, CreateWallB(kind), -1));
    }

    // The cells of the route from (x, y), following each next direction to its end.
    static std::vector<PathSearch::Cell> Route(const PathSearch& search, std::int32_t x, std::int32_t y)
    {
        std::vector<PathSearch::Cell> route { { x, y } };
        for (std::uint32_t next; (next = search.RecordAt(x, y).next) != 0 && route.size() <= 256;) {
            x += kDirectionSteps[next - 1].x;
            y += kDirectionSteps[next - 1].y;
            route.push_back({ x, y });
        }
        return route;
    }

    std::vector<std::unique_ptr<Tile>> tiles;

private:
    CellGrid& grid_;
};

// The picture of an open maze of side x side cells, every tile of the owner.
inline std::vector<std::string> OpenPicture(std::uint32_t side, char owner = '0')
{
    std::string cells = "|";
    std::string between = "+";
    std::string edge = "+";
    for (std::uint32_t y = 0; y < side; ++y) {
        cells += std::string(1, owner) + (y + 1 < side ? " " : "|");
        between += " +";
        edge += "-+";
    }
    std::vector<std::string> picture { edge };
    for (std::uint32_t x = 0; x < side; ++x) {
        picture.push_back(cells);
        picture.push_back(x + 1 < side ? between : edge);
    }
    return picture;
}

} // namespace test
} // namespace game
