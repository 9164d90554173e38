// Times one maze frame of the software 3D device in render modes 0, 1 and 2 and of Mesa on one
// thread, in the same run, and prints milliseconds per frame and the ratio to Mesa.
// Usage: d3d_frame_timing [frames] [picture prefix]; with a prefix, each frame is also written
// as <prefix><mode>.ppm.
#include "platform/bench/MazeView.h"
#include "platform/tests/mesa/ReferenceScene.h"

#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::string prefix = argc > 2 ? argv[2] : "";
    const MazeView maze;
    std::printf("maze view: %zu triangles, %u x %u, %d frames each\n", maze.TriangleCount(), MazeView::kWidth,
        MazeView::kHeight, frames);
    const char* names[4] = { "device mode 0 (perspective, bilinear, RGB565)", "device mode 1 (8-bit)",
        "device mode 2 (affine, nearest, RGB565)", "Mesa (perspective, bilinear, RGB565), one thread" };
    std::vector<std::unique_ptr<DeviceMazeRenderer>> devices;
    for (int mode = 0; mode < 3; ++mode)
        devices.push_back(std::make_unique<DeviceMazeRenderer>(maze, mode));
    MesaMazeRenderer mesa(maze);
    if (!mesa.Ok()) {
        std::printf("Mesa: no off-screen context\n");
        return 1;
    }
    std::printf("Mesa renderer: %s (LP_NUM_THREADS=0)\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The renderers take turns in rounds of a few frames each, so that a busy machine slows them
    // alike while each round keeps one renderer's data in the caches; the first frame of every
    // round warms them and is not counted.
    constexpr int kRoundFrames = 10;
    std::vector<double> times[4];
    for (int done = 0; done < frames; done += kRoundFrames)
        for (int renderer = 0; renderer < 4; ++renderer)
            for (int frame = 0; frame <= std::min(kRoundFrames, frames - done); ++frame) {
                const double ms = Time([&] {
                    if (renderer < 3)
                        devices[renderer]->DrawFrame();
                    else
                        mesa.DrawFrame();
                });
                if (frame > 0)
                    times[renderer].push_back(ms);
            }
    double medians[4];
    for (int renderer = 0; renderer < 4; ++renderer) {
        medians[renderer] = Median(times[renderer]);
        std::printf("%-50s median %7.3f ms, fastest %7.3f ms per frame\n", names[renderer], medians[renderer],
            *std::min_element(times[renderer].begin(), times[renderer].end()));
    }
    for (int mode = 0; mode < 3; ++mode) {
        std::printf("ratio device mode %d / Mesa (medians): %.2f\n", mode, medians[mode] / medians[3]);
        if (!prefix.empty())
            WritePicture(devices[mode]->Target(), prefix + std::to_string(mode) + ".ppm");
    }
    return 0;
}
