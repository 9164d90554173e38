// Frame time of the puzzle's scene: the full board (81 tiles) with a gem and its blended shadow on
// every cell, in perspective at 640 x 480, with flat and with Gouraud gems; drawn anew every frame
// (one gem changes colour each frame, so no frame repeats the last), and at rest (the same frame
// again and again, whose picture the viewport copies back). The art comes from the installation
// tree that ZORBY_DIST names (default build/dist).

#include "platform/clock/Clock.h"
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"
#include "platform/msgbox/headless/HeadlessMessageBox.h"
#include "platform/registry/RegistryStore.h"
#include "puzzle/game/CGameBoard.h"
#include "puzzle/headless/RecordingMotifPlayer.h"
#include "puzzle/headless/ScriptedDialogs.h"
#include "puzzle/scene/PuzzleScene.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

void RenderFullBoard(benchmark::State& state)
{
    const bool flat = state.range(0) != 0;
    const bool atRest = state.range(1) != 0;
    const char* dist = std::getenv("ZORBY_DIST");
    platform::headless::HeadlessMessageBox messages("");
    platform::ManualClock clock(1000);
    platform::RegistryStore registry("/nonexistent/lumo-bench-registry.txt");
    puzzle::ProfileStore profile(registry);
    puzzle::RecordingMotifPlayer motifs;
    puzzle::ScriptedDialogs dialogs;
    puzzle::PuzzleScene scene(messages, std::string(dist ? dist : "build/dist") + "/LUMO");
    puzzle::CGameBoard board(clock, scene, motifs, dialogs, profile, "/nonexistent");
    scene.AttachBoard(board);
    if (!scene.CreateSceneRoot() || !scene.BuildScene(flat)) {
        state.SkipWithError("the art folder could not be read");
        return;
    }
    platform::Renderer3D renderer;
    auto target = std::make_shared<platform::MemorySurface>(640, 480, platform::PixelFormat::Rgb565());
    std::unique_ptr<platform::Device3D> device;
    if (renderer.CreateDevice(platform::kRgbDeviceGuid, target, device) != 0
        || scene.CreateRenderDevice(*device) != 0) {
        state.SkipWithError("no device");
        return;
    }
    scene.SetCamera(true);
    puzzle::SavedGame full;
    full.score = 1;
    for (int cell = 0; cell < puzzle::kCellCount; ++cell)
        full.board[cell] = static_cast<std::int8_t>(1 + (cell * 3 + cell / 9) % 7);
    if (!board.RestorePosition(full)) {
        state.SkipWithError("the position could not be placed");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (!atRest) {
            const int cell = frame % puzzle::kCellCount;
            scene.SetGemColour(cell, 1 + (full.board[cell] + 1 + frame / puzzle::kCellCount) % 7);
        }
        scene.RenderFrame();
        benchmark::DoNotOptimize(target->Pixels().data());
        ++frame;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(flat ? "flat gems" : "Gouraud gems") + (atRest ? ", at rest" : ", drawn anew"));
    scene.ReleaseRenderDevice();
}

} // namespace

BENCHMARK(RenderFullBoard)
    ->ArgsProduct({ { 1, 0 }, { 0, 1 } })
    ->ArgNames({ "flat", "rest" })
    ->Unit(benchmark::kMillisecond);
