#include "puzzle/headless/MovePlanner.h"

#include <algorithm>
#include <array>
#include <vector>

namespace puzzle {

namespace {

// The empty cells reachable from a gem through empty neighbours.
std::array<bool, kCellCount> Reachable(const BoardCells& board, BoardPoint from)
{
    std::array<bool, kCellCount> seen {};
    std::vector<BoardPoint> open { from };
    while (!open.empty()) {
        const BoardPoint p = open.back();
        open.pop_back();
        for (int d = 0; d < 4; ++d) {
            const int c = p.x + kStepCol[d];
            const int r = p.y + kStepRow[d];
            if (IsOnBoard(c, r) && board[CellIndex(c, r)] == kEmpty && !seen[CellIndex(c, r)]) {
                seen[CellIndex(c, r)] = true;
                open.push_back({ c, r });
            }
        }
    }
    return seen;
}

// How well a gem sits on its cell: the runs of its colour through the cell along the four line
// directions, each counted by its square, with a large bonus for a completed line.
int Fit(const BoardCells& board, BoardPoint at)
{
    constexpr int kDirCol[4] = { 1, 0, 1, 1 };
    constexpr int kDirRow[4] = { 0, 1, 1, -1 };
    constexpr int kLineBonus = 1000;
    const std::int8_t colour = board[CellIndex(at)];
    int fit = 0;
    for (int d = 0; d < 4; ++d) {
        int run = 1;
        for (int sign = -1; sign <= 1; sign += 2)
            for (int k = 1;; ++k) {
                const int c = at.x + sign * k * kDirCol[d];
                const int r = at.y + sign * k * kDirRow[d];
                if (!IsOnBoard(c, r) || board[CellIndex(c, r)] != colour)
                    break;
                ++run;
            }
        fit += run >= 5 ? kLineBonus : run * run;
    }
    return fit;
}

} // namespace

std::optional<PlannedMove> ChooseMove(const BoardCells& board)
{
    std::optional<PlannedMove> best;
    int bestGain = 0;
    for (int source = 0; source < kCellCount; ++source) {
        if (board[source] == kEmpty)
            continue;
        const BoardPoint from = CellPoint(source);
        const auto reachable = Reachable(board, from);
        for (int target = 0; target < kCellCount; ++target) {
            if (!reachable[target])
                continue;
            BoardCells after = board;
            after[target] = after[source];
            after[source] = kEmpty;
            const int gain = Fit(after, CellPoint(target)) - Fit(board, from);
            if (!best || gain > bestGain) {
                bestGain = gain;
                best = PlannedMove { from, CellPoint(target) };
            }
        }
    }
    return best;
}

} // namespace puzzle
