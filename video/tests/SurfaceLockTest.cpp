/*
 * These tests draw a small flat grey picture through a display binding and read back destination
 * pixels to tell which drawing path was taken. A rig ties services, binding, picture and target
 * together; DefineWindow then selects the formatter and RedrawView draws one frame. The surface's
 * lock answers, or the window's position, cover and device context, are changed between those two
 * calls. Each test then checks pixels in the surface and the window, and where it matters the
 * chosen formatter and the debug text.
 */
#include "DisplayTestSupport.h"
#include "platform/gdi/headless/MemoryOutputWindow.h"
#include "video/display/DirectFormatters.h"
#include "video/display/DisplayControl.h"
#include "video/display/GdiFormatters.h"

#include <gtest/gtest.h>

namespace {

using namespace video;
using platform::gdi::headless::MemoryOutputWindow;
using video::test::Pixel;
using video::test::PlanarPicture;
using video::test::ScriptedSurface;
using video::test::SurfacePixel;
using video::test::TestServices;
namespace result = platform::surfaceresult;

// A 32 x 16 picture of flat grey, shown same-size on a surface or a window.
struct LockRig {
    TestServices host;
    DisplayBinding binding;
    PlanarPicture picture { 32, 16, 150 };
    // View() is called on the member above, so picture has to stay declared before view.
    DisplayPicture view = picture.View();
    ScriptedSurface surface { 32, 16 };

    // The binding keeps pointers to the rig's own services and view, so a copied rig would still
    // point into the original; build it in place.
    LockRig()
    {
        binding.services = &host.services;
        ResizeView(binding, 32, 16);
        binding.currentPicture = &view;
    }
    bool SurfaceDrawn() const { return SurfacePixel(surface.memory, 5, 5) == Pixel(150, 128, 128); }
};

// Reads one 16-bit pixel, low byte first, at y * pitch + 2 * x; the default (5, 5) is byte 5 *
// pitch + 10. This holds for the Rgb565 windows made here, not for other pixel sizes.
bool WindowDrawn(const MemoryOutputWindow& w, int x = 5, int y = 5)
{
    const std::uint8_t* p = w.Pixels().data() + static_cast<std::size_t>(y) * w.Pitch() + 2 * x;
    return (p[0] | p[1] << 8) == Pixel(150, 128, 128);
}

TEST(SurfaceLock, DirectSurfaceAnswers)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> locks;
        std::uint32_t restore;
        bool drawn;
        bool becomesGdi;
        bool debugText;
    };
    const Case cases[] = {
        { "busy then drawn", { result::kSurfaceBusy, result::kWasStillDrawing, result::kSurfaceBusy }, 0, true, false,
            false },
        { "lost, restore fails: one frame through the window path", { result::kSurfaceLost }, 0x80004005, false, false,
            false },
        { "lost, restored: no address, so the window path takes over", { result::kSurfaceLost }, 0, false, true,
            false },
        { "other error: reported, nothing drawn", { result::kInvalidParams }, 0, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockRig rig;
        DefineWindow(rig.binding, windowflag::kSurface, &rig.surface);
        // The same-size picture must have the direct formatter first; otherwise the scripted lock
        // answers would not be what decides the outcome.
        ASSERT_EQ(rig.binding.formatter, &FormatPictureFull16MMX);
        rig.surface.lockResults.assign(c.locks.begin(), c.locks.end());
        rig.surface.restoreResult = c.restore;
        RedrawView(rig.binding);
        EXPECT_EQ(rig.SurfaceDrawn(), c.drawn);
        // Only the restored surface moves the binding to the window formatter for good. After a
        // failed restore the direct formatter stays, so the fallback covers that one frame.
        EXPECT_EQ(rig.binding.formatter == &FormatPictureGdi, c.becomesGdi);
        EXPECT_EQ(rig.host.debug.size(), c.debugText ? 1u : 0u);
        if (c.debugText) {
            EXPECT_EQ(rig.host.debug[0], "QUILST32: UNKNOWN DDRAW ERROR WHILE LOCKING SURFACE! Bailing...\n");
        }
        // Holds for the failing cases too: whatever the lock answered, the surface must not stay
        // locked after the redraw.
        EXPECT_FALSE(rig.surface.memory.Locked());
    }
}

// A window on the screen's surface (the output-surface library's), drawn directly while it lies
// inside the surface and is not covered.
struct WindowRig : LockRig {
    MemoryOutputWindow window { 32, 16, platform::PixelFormat::Rgb565() };
    ScriptedSurface screen { 64, 48 };

    class ScreenLibrary final : public OutputSurfaceLibrary {
    public:
        explicit ScreenLibrary(platform::Surface& s)
            : screen(s)
        {
        }
        platform::Surface& screen;
        platform::Surface* WindowSurface() override { return &screen; }
        platform::Surface* DirectSurface() override { return nullptr; }
        bool InitWindow(platform::gdi::OutputWindow*) override { return true; }
        bool CompleteInit() override { return true; }
        void Release() override { }
    } library { screen };

    // The library is put in place before DefineWindow, because the formatter for the window is
    // chosen there.
    WindowRig()
    {
        host.services.surfaces = &library;
        DefineWindow(binding, 0, &window);
    }
    bool ScreenDrawnAt(int x, int y) const { return SurfacePixel(screen.memory, x, y) == Pixel(150, 128, 128); }
};

TEST(SurfaceLock, WindowOnTheScreenSurface)
{
    {
        WindowRig rig;
        // The move comes after DefineWindow, so the redraw must use the new position. At (10, 20)
        // the picture covers columns 10 to 41 and rows 20 to 35, hence the checks of both corners
        // and of column 9 just outside.
        rig.window.MoveTo(10, 20);
        ASSERT_EQ(rig.binding.formatter, &FormatPictureFull16MMX);
        RedrawView(rig.binding);
        EXPECT_TRUE(rig.ScreenDrawnAt(10, 20));
        EXPECT_TRUE(rig.ScreenDrawnAt(41, 35));
        EXPECT_FALSE(rig.ScreenDrawnAt(9, 20));
        EXPECT_FALSE(WindowDrawn(rig.window));
        EXPECT_EQ(rig.binding.originX, 10);
    }
    {
        // Partly covered: drawn through the window's device context.
        WindowRig rig;
        rig.window.SetCovered(true);
        RedrawView(rig.binding);
        EXPECT_TRUE(WindowDrawn(rig.window));
        EXPECT_FALSE(rig.ScreenDrawnAt(5, 5));
        EXPECT_EQ(rig.window.OpenContexts(), 0);
    }
    {
        // Partly off the screen: stretched through the surface's device context, clipped to it.
        WindowRig rig;
        // From (40, 40) a 32 x 16 picture would reach (71, 55), but the surface is 64 x 48. A 24 x
        // 8 part remains, whose last pixel is (63, 47).
        rig.window.MoveTo(40, 40);
        RedrawView(rig.binding);
        EXPECT_TRUE(rig.ScreenDrawnAt(40, 40));
        EXPECT_TRUE(rig.ScreenDrawnAt(63, 47));
        EXPECT_FALSE(WindowDrawn(rig.window));
    }
    {
        // No device context for the window: reported, and the window path draws nothing either.
        WindowRig rig;
        rig.window.SetDeviceContextAvailable(false);
        RedrawView(rig.binding);
        EXPECT_FALSE(rig.ScreenDrawnAt(5, 5));
        // Exactly one message is expected, although neither path can draw.
        ASSERT_EQ(rig.host.debug.size(), 1u);
        EXPECT_EQ(rig.host.debug[0], "Clipping rectangle check: GetDC failed!\n");
    }
}

TEST(SurfaceLock, WideDestinationsAreStretchedInFourStrips)
{
    LockRig rig;
    MemoryOutputWindow window(1302, 4, platform::PixelFormat::Rgb565());
    DefineWindow(rig.binding, 0, &window);
    ASSERT_EQ(rig.binding.formatter, &FormatPictureGdi);
    RedrawView(rig.binding);
    // Each strip is 1302 / 4 = 325 columns; the last two columns are not part of any strip.
    EXPECT_TRUE(WindowDrawn(window, 0, 0));
    EXPECT_TRUE(WindowDrawn(window, 1299, 3));
    EXPECT_FALSE(WindowDrawn(window, 1300, 0));
    EXPECT_FALSE(WindowDrawn(window, 1301, 3));

    // Four strips of 1298 / 4 = 324 columns would end at column 1295. Finding column 1297 drawn
    // shows that this width is not split.
    MemoryOutputWindow narrow(1298, 4, platform::PixelFormat::Rgb565());
    DefineWindow(rig.binding, 0, &narrow);
    RedrawView(rig.binding);
    EXPECT_TRUE(WindowDrawn(narrow, 1297, 3));
}

} // namespace
