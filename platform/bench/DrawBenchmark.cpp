// Per-frame costs of the display: presenting a full screen and the blits of a 2D screen.
#include "platform/draw/Blit.h"
#include "platform/draw/RgbImage.h"

#include <benchmark/benchmark.h>

namespace {

void CaptureFullScreen(benchmark::State& state, platform::PixelFormat format)
{
    platform::MemorySurface screen(640, 480, format);
    platform::Palette palette;
    // Each byte gets its own offset cut to 8 bits, a ramp from 0 to 255 that repeats. This works
    // only because the loop variable is a reference into the pixel storage.
    for (auto& byte : screen.Pixels())
        byte = static_cast<std::uint8_t>(&byte - screen.Pixels().data());
    // Declared outside the timed loop, so that all iterations write to the same image object.
    platform::RgbImage image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::CaptureRgb(screen, &palette, image));
        // Makes the pixel data count as used, so that the compiler cannot drop the conversion.
        benchmark::DoNotOptimize(image.rgb.data());
    }
}
BENCHMARK_CAPTURE(CaptureFullScreen, Rgb565, platform::PixelFormat::Rgb565());
BENCHMARK_CAPTURE(CaptureFullScreen, Palette8, platform::PixelFormat::Palette8());

void KeyedBltFast(benchmark::State& state)
{
    platform::MemorySurface screen(640, 480, platform::PixelFormat::Rgb565());
    platform::MemorySurface sprite(128, 128, platform::PixelFormat::Rgb565());
    // The key is the value 0, which is black in RGB565.
    const platform::ColorKey black { 0, 0 };
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::BltFast(screen, 100, 100, sprite, { 0, 0, 128, 128 }, &black));
}
BENCHMARK(KeyedBltFast);

// Doubles the width (320 to 640) but scales the height by 2.4 (200 to 480), so source rows cannot
// all be repeated equally often.
void StretchFullScreen(benchmark::State& state)
{
    platform::MemorySurface screen(640, 480, platform::PixelFormat::Rgb565());
    platform::MemorySurface backdrop(320, 200, platform::PixelFormat::Rgb565());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::StretchBlt(screen, { 0, 0, 640, 480 }, backdrop, { 0, 0, 320, 200 }, nullptr));
}
BENCHMARK(StretchFullScreen);

} // namespace
