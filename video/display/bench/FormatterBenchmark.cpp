// The 16-bit formatters on a 352 x 240 picture into RGB565: same size, and doubled into 640 x 480
// with the game's view.
#include "platform/draw/Surface.h"
#include "video/display/DisplayControl.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The binding keeps pointers to the services and picture held in this same object, so a Setup must
// stay where it was built.
struct Setup {
    video::DisplayServices services;
    video::DisplayBinding binding;
    platform::MemorySurface surface;
    std::vector<std::uint8_t> y, cb, cr;
    video::DisplayPicture picture;

    Setup(int surfaceWidth, int surfaceHeight, int left, int right)
        : surface(surfaceWidth, surfaceHeight, platform::PixelFormat::Rgb565())
        , y(352 * 240)
        , cb(176 * 120)
        , cr(176 * 120)
    {
        // Fixed ramps give every run the same varied input: luma spans 16 to 235, Cb 40 to 219 and
        // Cr 60 to 209.
        for (std::size_t i = 0; i < y.size(); ++i)
            y[i] = static_cast<std::uint8_t>(16 + i * 7 % 220);
        for (std::size_t i = 0; i < cb.size(); ++i) {
            cb[i] = static_cast<std::uint8_t>(40 + i * 5 % 180);
            cr[i] = static_cast<std::uint8_t>(60 + i * 3 % 150);
        }
        picture = { y.data(), cb.data(), cr.data(), 352, 176, 352, 240, true };
        binding.services = &services;
        video::ResizeView(binding, 352, 240);
        video::DefineWindow(binding, video::windowflag::kSurface, &surface);
        video::DefineView(binding, left, 0, right, 240);
        binding.currentPicture = &picture;
    }
};

void SameSize(benchmark::State& state)
{
    Setup setup(352, 240, 0, 352);
    // Setup has already defined the view by now, so the view is defined again with the new flag in
    // place.
    setup.services.mmx = state.range(0) != 0;
    video::DefineView(setup.binding, 0, 0, 352, 240);
    for (auto _ : state)
        video::RedrawView(setup.binding);
    // Items are output pixels, which makes the rates of the two benchmarks comparable despite
    // their different surface sizes.
    state.SetItemsProcessed(state.iterations() * 352 * 240);
}
// The argument switches the mmx service flag off and on.
BENCHMARK(SameSize)->Arg(0)->Arg(1);

void Doubled(benchmark::State& state)
{
    // The view from 16 to 336 is 320 x 240, exactly half the surface in each direction.
    Setup setup(640, 480, 16, 336);
    for (auto _ : state)
        video::RedrawView(setup.binding);
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(Doubled);

} // namespace
