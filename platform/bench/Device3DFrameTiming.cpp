// Times one maze frame of the software 3D device in render modes 0, 1 and 2 and of Mesa on one
// thread, in the same run, and prints milliseconds per frame and the ratio to Mesa. With a frame
// recorded from the game (the maze viewer's capture), its triangles are timed the same way as the
// "game maze": the device in render mode 0 and Mesa.
// Usage: d3d_frame_timing [frames] [picture prefix] [game=<captured frame>]; with a prefix, each
// frame is also written as <prefix><mode>.ppm (the game maze as <prefix>game.ppm and
// <prefix>game-mesa.ppm).
#include "platform/bench/FrameReplay.h"
#include "platform/bench/MazeView.h"
#include "platform/tests/mesa/ReferenceScene.h"

#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::bench::DeviceMazeRenderer;
using platform::bench::MazeView;
using platform::bench::MesaMazeRenderer;

// Milliseconds of one call.
template <typename Draw> double Time(Draw draw)
{
    const auto start = std::chrono::steady_clock::now();
    draw();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timed {
    std::string name;
    std::function<void()> draw;
    std::vector<double> times;
};

// The renderers take turns in rounds of a few frames each, so that a busy machine slows them alike
// while each round keeps one renderer's data in the caches; the first frame of every round warms
// them and is not counted. Prints each median and fastest time; answers the medians.
std::vector<double> TimeInTurns(std::vector<Timed>& renderers, int frames)
{
    constexpr int kRoundFrames = 10;
    for (int done = 0; done < frames; done += kRoundFrames)
        for (Timed& renderer : renderers)
            for (int frame = 0; frame <= std::min(kRoundFrames, frames - done); ++frame) {
                const double ms = Time(renderer.draw);
                if (frame > 0)
                    renderer.times.push_back(ms);
            }
    std::vector<double> medians;
    for (const Timed& renderer : renderers) {
        medians.push_back(Median(renderer.times));
        std::printf("%-50s median %7.3f ms, fastest %7.3f ms per frame\n", renderer.name.c_str(), medians.back(),
            *std::min_element(renderer.times.begin(), renderer.times.end()));
    }
    return medians;
}

void WritePicture(const platform::MemorySurface& target, const std::string& path)
{
    platform::reference::Picture picture;
    picture.width = target.Width();
    picture.height = target.Height();
    const auto palette = target.GetPalette();
    for (std::uint32_t y = 0; y < target.Height(); ++y)
        for (std::uint32_t x = 0; x < target.Width(); ++x) {
            const std::uint8_t* row = target.Pixels().data() + y * target.Pitch();
            if (target.Format().Palettised()) {
                const platform::PaletteEntry& e = palette->entries[row[x]];
                picture.rgb.insert(picture.rgb.end(), { e.red, e.green, e.blue });
            } else {
                const std::uint32_t p = reinterpret_cast<const std::uint16_t*>(row)[x];
                picture.rgb.insert(picture.rgb.end(),
                    { static_cast<std::uint8_t>((p >> 11) << 3), static_cast<std::uint8_t>(((p >> 5) & 63) << 2),
                        static_cast<std::uint8_t>((p & 31) << 3) });
            }
        }
    platform::reference::WritePpm(picture, path);
}

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process: Mesa frees and maps large buffers every frame, and
    // handing them back to the system between frames (trimming, unmapping) would count as drawing.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    std::vector<std::string> positional;
    std::string gameFrame;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("game="))
            gameFrame = argument.substr(5);
        else
            positional.push_back(argument);
    }
    const int frames = !positional.empty() ? std::max(1, std::atoi(positional[0].c_str())) : 200;
    const std::string prefix = positional.size() > 1 ? positional[1] : "";
    const MazeView maze;
    std::printf("maze view: %zu triangles, %u x %u, %d frames each\n", maze.TriangleCount(), MazeView::kWidth,
        MazeView::kHeight, frames);
    std::vector<std::unique_ptr<DeviceMazeRenderer>> devices;
    for (int mode = 0; mode < 3; ++mode)
        devices.push_back(std::make_unique<DeviceMazeRenderer>(maze, mode));
    MesaMazeRenderer mesa(maze);
    if (!mesa.Ok()) {
        std::printf("Mesa: no off-screen context\n");
        return 1;
    }
    std::printf("Mesa renderer: %s (LP_NUM_THREADS=0)\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::vector<Timed> renderers {
        { "device mode 0 (perspective, bilinear, RGB565)", [&] { devices[0]->DrawFrame(); }, {} },
        { "device mode 1 (8-bit)", [&] { devices[1]->DrawFrame(); }, {} },
        { "device mode 2 (affine, nearest, RGB565)", [&] { devices[2]->DrawFrame(); }, {} },
        { "Mesa (perspective, bilinear, RGB565), one thread", [&] { mesa.DrawFrame(); }, {} },
    };
    const std::vector<double> medians = TimeInTurns(renderers, frames);
    for (int mode = 0; mode < 3; ++mode) {
        std::printf("ratio device mode %d / Mesa (medians): %.2f\n", mode, medians[mode] / medians[3]);
        if (!prefix.empty())
            WritePicture(devices[mode]->Target(), prefix + std::to_string(mode) + ".ppm");
    }
    if (gameFrame.empty())
        return 0;

    testsupport::CapturedFrame game;
    std::string error;
    if (!testsupport::ReadCapturedFrame(gameFrame, game, error)) {
        std::printf("game maze: %s: %s\n", gameFrame.c_str(), error.c_str());
        return 1;
    }
    std::printf("game maze: %zu triangles in %zu draws, %zu textures, %u x %u\n", game.TriangleCount(),
        game.draws.size(), game.textures.size(), game.width, game.height);
    platform::bench::DeviceFrameReplay gameDevice(game);
    platform::bench::MesaFrameReplay gameMesa(game);
    if (!gameMesa.Ok()) {
        std::printf("Mesa: no off-screen context\n");
        return 1;
    }
    std::vector<Timed> gameRenderers {
        { "game maze: device mode 0", [&] { gameDevice.DrawFrame(); }, {} },
        { "game maze: Mesa, one thread", [&] { gameMesa.DrawFrame(); }, {} },
    };
    const std::vector<double> gameMedians = TimeInTurns(gameRenderers, frames);
    std::printf("ratio game maze device mode 0 / Mesa (medians): %.2f\n", gameMedians[0] / gameMedians[1]);
    if (!prefix.empty()) {
        WritePicture(gameDevice.Target(), prefix + "game.ppm");
        platform::MemorySurface mesaPicture(game.width, game.height, platform::PixelFormat::Rgb565());
        const std::vector<std::uint16_t> rows = gameMesa.Picture();
        for (std::uint32_t y = 0; y < game.height; ++y)
            std::copy_n(rows.data() + std::size_t { y } * game.width, game.width,
                reinterpret_cast<std::uint16_t*>(mesaPicture.Pixels().data() + y * mesaPicture.Pitch()));
        WritePicture(mesaPicture, prefix + "game-mesa.ppm");
    }
    return 0;
}
