// A computer player's route planning on a 16 x 16 maze: a search from every cell to the cell
// farthest from it, as the cheese chase plans, over a maze with a wall pattern that makes the
// search turn.

#include "engine/testing/TestPlatform.h"
#include "game/actors/PathSearch.h"
#include "game/files/WallKinds.h"
#include "game/world/CellGrid.h"
#include "game/world/Wall.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t kSide = 16;

// Walls after every third row and column, with one gap beside each room that moves along from
// room to room, so that routes wind and every cell is reached.
void BuildMaze(game::CellGrid& grid)
{
    grid.SetSize(kSide, kSide);
    for (std::uint32_t row = 0; row + 1 < kSide; ++row) {
        for (std::uint32_t column = 0; column < kSide; ++column) {
            if (row % 3 == 1 && column % 3 != (row / 3) % 3)
                grid.PlaceWall(column, row, game::CreateWallB(game::kPlainWall), -1);
            if (column % 3 == 1 && column + 1 < kSide && row % 3 != (column / 3 + 1) % 3)
                grid.PlaceWall(column, row, game::CreateWallA(game::kPlainWall), 2);
        }
    }
}

void SearchFromEveryCellToItsFarthest(benchmark::State& state)
{
    engine::test::TestPlatform env;
    game::CellGrid grid;
    BuildMaze(grid);
    game::PathSearch search(grid);
    search.targetKind = game::PathSearch::kTargetCell;
    std::int64_t found = 0;
    for (auto _ : state) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            for (std::int32_t y = 0; y < kSide; ++y) {
                const game::PathSearch::Cell far = { x < kSide / 2 ? kSide - 1 : 0, y < kSide / 2 ? kSide - 1 : 0 };
                search.ClearSearch();
                search.straightRun = 0;
                found += search.SearchPath(x, y, game::PathSearch::kNoArrival, -1, far.x, far.y);
            }
        }
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.counters["per_search_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SearchFromEveryCellToItsFarthest)->Unit(benchmark::kMillisecond);

} // namespace
