#pragma once

#include "engine/core/ProgramGlobals.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestPlatform.h"
#include "platform/draw/Surface.h"

#include <cstdint>

namespace engine::test {

// Points the art folders at the test's folder and opens the screen at 640x480x16.
inline void OpenScreen640(const TempFolder& art)
{
    ArtFolder = art.Prefix();
    TextureFolder = ArtFolder;
    Screen& screen = TheScreen();
    screen.width = 640;
    screen.height = 480;
    screen.depth = 16;
    screen.Activate();
}

// The pixel at (x, y) of a 16-bit surface.
inline std::uint16_t Pixel16(const platform::MemorySurface& surface, int x, int y)
{
    const auto& pixels = surface.Pixels();
    const std::size_t at = static_cast<std::size_t>(y) * surface.Pitch() + static_cast<std::size_t>(x) * 2;
    return static_cast<std::uint16_t>(pixels[at] | pixels[at + 1] << 8);
}

// The pixel at (x, y) of the screen's back buffer.
inline std::uint16_t BackPixel(int x, int y)
{
    return Pixel16(*TheScreen().back, x, y);
}

} // namespace engine::test
