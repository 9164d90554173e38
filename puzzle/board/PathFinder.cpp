#include "puzzle/board/PathFinder.h"

#include <optional>

namespace puzzle {

namespace {

constexpr std::int8_t kSourceMark = 2;
constexpr std::int8_t kTargetMark = -2;

// The first neighbour of (col, row) whose value satisfies `match`.
template <typename Match> std::optional<BoardPoint> FirstNeighbour(const PathGrid& grid, int col, int row, Match match)
{
    for (int d = 0; d < 4; ++d) {
        const int c = col + kStepCol[d];
        const int r = row + kStepRow[d];
        if (IsOnBoard(c, r) && match(grid[CellIndex(c, r)]))
            return BoardPoint { c, r };
    }
    return std::nullopt;
}

// Sets every empty neighbour of (col, row) to `value`; answers whether any was set.
bool Spread(PathGrid& grid, int col, int row, std::int8_t value)
{
    bool spread = false;
    for (int d = 0; d < 4; ++d) {
        const int c = col + kStepCol[d];
        const int r = row + kStepRow[d];
        if (IsOnBoard(c, r) && grid[CellIndex(c, r)] == 0) {
            grid[CellIndex(c, r)] = value;
            spread = true;
        }
    }
    return spread;
}

// Walks from `from` through neighbours whose value differs by `step` until a cell holds `end`.
// Each wave value occurs once along a walk, so a walk is never longer than the board.
template <typename Emit> bool Walk(const PathGrid& grid, BoardPoint from, int step, std::int8_t end, Emit emit)
{
    BoardPoint at = from;
    for (int guard = 0; grid[CellIndex(at)] != end; ++guard) {
        const int wanted = grid[CellIndex(at)] + step;
        const auto next = FirstNeighbour(grid, at.x, at.y, [wanted](std::int8_t v) { return v == wanted; });
        if (!next || guard >= kCellCount)
            return false;
        at = *next;
        emit(at);
    }
    return true;
}

} // namespace

bool FindPath(PathGrid& grid, int sourceCol, int sourceRow, int targetCol, int targetRow, std::vector<BoardPoint>& path)
{
    path.clear();
    grid[CellIndex(sourceCol, sourceRow)] = kSourceMark;
    grid[CellIndex(targetCol, targetRow)] = kTargetMark;

    // Each sweep grows both fronts by one step; a sweep that sets nothing means the fronts are
    // walled in. Wave values stay below the board's cell count plus two, inside a signed byte.
    for (int c = kSourceMark;; ++c) {
        const auto front = static_cast<std::int8_t>(c);
        const auto next = static_cast<std::int8_t>(c + 1);
        bool grew = false;
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                const std::int8_t value = grid[CellIndex(col, row)];
                std::optional<BoardPoint> a;
                std::optional<BoardPoint> b;
                if (value == front) {
                    b = FirstNeighbour(grid, col, row, [&](std::int8_t v) { return v == -front || v == -next; });
                    if (b)
                        a = BoardPoint { col, row };
                    else
                        grew |= Spread(grid, col, row, next);
                } else if (value == -front) {
                    a = FirstNeighbour(grid, col, row, [&](std::int8_t v) { return v == front || v == next; });
                    if (a)
                        b = BoardPoint { col, row };
                    else
                        grew |= Spread(grid, col, row, static_cast<std::int8_t>(-next));
                }
                if (a && b) {
                    std::vector<BoardPoint> head { *a };
                    path.push_back(*b);
                    const bool linked = Walk(grid, *b, 1, kTargetMark, [&](BoardPoint p) { path.push_back(p); })
                        && Walk(grid, *a, -1, kSourceMark, [&](BoardPoint p) { head.push_back(p); });
                    if (!linked) {
                        path.clear();
                        return false;
                    }
                    path.insert(path.begin(), head.rbegin(), head.rend());
                    return true;
                }
            }
        }
        if (!grew)
            return false;
    }
}

} // namespace puzzle
