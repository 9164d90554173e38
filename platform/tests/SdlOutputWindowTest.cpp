/*
 * Opens an output window on SDL's dummy driver, draws into its 24-bit buffer between GetDC and
 * ReleaseDC, and checks that the clip box covers the whole client area.
 */
#include "platform/gdi/sdl/SdlOutputWindow.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(SdlOutputWindow, DrawsIntoItsClientBufferAndPresents)
{
    // SDL's dummy video driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = platform::gdi::sdl::SdlOutputWindow::Create("test", 64, 32);
    if (!window)
        GTEST_SKIP() << "SDL has no video driver here";
    EXPECT_EQ(window->ClientWidth(), 64);
    EXPECT_EQ(window->BitsPerPixel(), 24);
    platform::gdi::PixelTarget target;
    ASSERT_TRUE(window->GetDC(target));
    EXPECT_EQ(target.format, platform::PixelFormat::Rgb24());
    EXPECT_GE(target.pitch, 64 * 3);
    // Row 31, column 63, third byte. Rows are stepped by the pitch, which may exceed 64 * 3 = 192.
    target.bits[target.pitch * 31 + 63 * 3 + 2] = 0xFF; // the last pixel is inside the buffer
    window->ReleaseDC();
    platform::gdi::PixelBox box;
    EXPECT_EQ(window->ClipBox(box), platform::gdi::RegionKind::Simple);
    EXPECT_EQ(box, (platform::gdi::PixelBox { 0, 0, 64, 32 }));
}

} // namespace
