// One frame of a full 16 x 16 maze at 640 x 480: the software 3D device in render modes 0, 1 and 2,
// and Mesa's renderer on one thread with the same triangles.
#include "platform/bench/MazeView.h"

#include <benchmark/benchmark.h>

namespace {

using platform::bench::DeviceMazeRenderer;
using platform::bench::MazeView;
using platform::bench::MesaMazeRenderer;

const MazeView& Maze()
{
    static const MazeView maze;
    return maze;
}

void DeviceFrame(benchmark::State& state, int renderMode)
{
    DeviceMazeRenderer renderer(Maze(), renderMode);
    for (auto _ : state) {
        renderer.DrawFrame();
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = static_cast<double>(Maze().TriangleCount());
}
BENCHMARK_CAPTURE(DeviceFrame, Mode0PerspectiveBilinear, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeviceFrame, Mode1EightBit, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeviceFrame, Mode2AffineNearest, 2)->Unit(benchmark::kMillisecond);

void MesaFrame(benchmark::State& state)
{
    MesaMazeRenderer renderer(Maze());
    if (!renderer.Ok()) {
        state.SkipWithError("no off-screen Mesa context");
        return;
    }
    for (auto _ : state)
        renderer.DrawFrame();
}
BENCHMARK(MesaFrame)->Unit(benchmark::kMillisecond);

} // namespace
