/*
 * Runs the display setup calls on a binding and checks what they leave in it: the view, the
 * surface, the chosen formatter and the returned status. Window, view, mode, chroma key and
 * options all feed one choice of formatter, which is made anew when one of them is set. RedrawView
 * later runs the formatter chosen last, so the order of the setup calls matters. Sessions supply a
 * 352 x 240 picture, and scripted surfaces count their locks to show whether drawing took place.
 */
#include "video/display/DisplayControl.h"

#include "DisplayTestSupport.h"
#include "platform/gdi/headless/MemoryOutputWindow.h"
#include "video/api/Status.h"
#include "video/display/DirectFormatters.h"
#include "video/display/GdiFormatters.h"
#include "video/display/KeyedFormatters.h"

#include <gtest/gtest.h>

namespace {

using namespace video;
using video::test::PlanarPicture;
using video::test::ScriptedSurface;
using video::test::TestServices;

using Session = video::test::PictureSession;

TEST(DisplayControl, GameSequenceOnA640x480Rgb565SurfaceDoublesTheMiddleOfThePicture)
{
    Session s;
    // A table of its own lets the test see that setup fills it and settles its format.
    ColourTable table; // this session's process table: format unknown, not filled
    s.host.services.colourTable = &table;
    ScriptedSurface surface(640, 480);
    ApplyDisplayOptions(s.binding, 0x80);
    ASSERT_EQ(DefineWindow(s.binding, windowflag::kSurface, &surface), status::kSuccess);
    // 320 x 240 samples on a 640 x 480 surface is exactly twice the size in both directions.
    ASSERT_EQ(DefineView(s.binding, 16, 0, 336, 240), status::kSuccess);
    EXPECT_EQ(s.binding.formatter, &FormatPictureDouble16);
    EXPECT_TRUE(table.Filled());
    EXPECT_FALSE(table.IsRgb555(nullptr));
    EXPECT_EQ(GetDisplayMode(s.binding), bitmapkind::k16);

    // Drawing uses the shared 565 table; the private one was needed only to watch it being filled.
    s.host.services.colourTable = &video::test::ComputedTable565();
    EXPECT_EQ(RedrawView(s.binding), status::kSuccess);
    EXPECT_FALSE(surface.memory.Locked());
    // Destination (2c + 1, 2r) shows sample (16 + c, r).
    for (const auto& [c, r] : { std::pair { 0, 0 }, { 5, 17 }, { 159, 239 } }) {
        // Odd columns are compared because they show one sample unmixed, while even columns
        // average two neighbours.
        SCOPED_TRACE(c * 1000 + r);
        const auto expected = video::test::Pixel(
            s.picture.Y(16 + c, r), s.picture.Cb((16 + c) / 2, r / 2), s.picture.Cr((16 + c) / 2, r / 2));
        EXPECT_EQ(video::test::SurfacePixel(surface.memory, 2 * c + 1, 2 * r), expected);
        EXPECT_EQ(video::test::SurfacePixel(surface.memory, 2 * c + 1, 2 * r + 1), expected);
    }
}

TEST(DisplayControl, SameSizeSurfaceDrawsTheLeftColumnsOfThePicture)
{
    for (bool mmx : { true, false }) {
        Session s;
        // Has to be set before the window and view are defined, because the formatter is chosen
        // there.
        s.host.services.mmx = mmx;
        ScriptedSurface surface(320, 240);
        DefineWindow(s.binding, windowflag::kSurface, &surface);
        DefineView(s.binding, 16, 0, 336, 240);
        EXPECT_EQ(s.binding.formatter, mmx ? &FormatPictureFull16MMX : &FormatPictureFull16);
        RedrawView(s.binding);
        for (const auto& [x, y] : { std::pair { 0, 0 }, { 319, 239 }, { 100, 51 } }) {
            // The view starts at column 16, but surface column x shows picture column x: at the
            // same size, drawing starts at the picture's left edge.
            EXPECT_EQ(video::test::SurfacePixel(surface.memory, x, y),
                video::test::Pixel(s.picture.Y(x, y), s.picture.Cb(x / 2, y / 2), s.picture.Cr(x / 2, y / 2)));
        }
    }
}

TEST(DisplayControl, ViewIsClampedToThePicture)
{
    struct Case {
        int left, top, right, bottom;
        // Given as x, y, width and height, unlike the four edges passed in.
        platform::gdi::PixelBox expected;
    };
    // A view that is too large is first cut to the picture's size, then moved back inside it.
    // Edges 300 to 400 keep their width of 100 and start at 352 - 100 = 252. Negative edges are
    // raised to 0 before the width is taken, so -8 to 100 gives 100 and not 108.
    const Case cases[] = {
        { 0, 0, 400, 300, { 0, 0, 352, 240 } }, { 100, 0, 500, 240, { 0, 0, 352, 240 } },
        { 300, 0, 400, 240, { 252, 0, 100, 240 } }, { 100, 0, 352, 240, { 100, 0, 252, 240 } },
        { 0, 200, 352, 300, { 0, 140, 352, 100 } },
        { -8, -4, 100, 100, { 0, 0, 100, 100 } }, // never left of or above the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left * 1000 + c.right);
        Session s;
        EXPECT_EQ(DefineView(s.binding, c.left, c.top, c.right, c.bottom), status::kSuccess);
        EXPECT_EQ(s.binding.view, c.expected);
    }
}

TEST(DisplayControl, ViewFollowsThePictureSize)
{
    struct Case {
        platform::gdi::PixelBox view; // over a 352 x 240 picture
        int width, height; // the new picture size
        platform::gdi::PixelBox expected;
    };
    // Unlike DefineView, a resize cuts and does not move: the view from 100 to 352 keeps its left
    // edge, and a picture width of 176 leaves 76 columns.
    const Case cases[] = {
        { { 0, 0, 352, 240 }, 176, 112, { 0, 0, 176, 112 } }, // the whole picture stays the whole picture
        { { 100, 0, 252, 240 }, 176, 240, { 100, 0, 76, 240 } }, // cut at the new right edge
        { { 16, 8, 100, 100 }, 352, 240, { 16, 8, 100, 100 } }, // inside: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.x * 1000 + c.width);
        Session s;
        DefineView(s.binding, c.view.x, c.view.y, c.view.x + c.view.width, c.view.y + c.view.height);
        ResizeView(s.binding, c.width, c.height);
        EXPECT_EQ(s.binding.view, c.expected);
        EXPECT_EQ(s.binding.pictureWidth, c.width);
    }
}

TEST(DisplayControl, HalfWidthViewIsMarkedUntilTheWindowIsDefinedWithoutView)
{
    Session s;
    // 216 - 40 = 176 columns, half the picture's width, which sets the mark and stores the left
    // edge.
    DefineView(s.binding, 40, 0, 216, 240);
    EXPECT_TRUE(s.binding.halfWidthView);
    EXPECT_EQ(s.binding.halfViewLeft, 40);
    // A width of 0 stands for no view; defining the window then falls back to the whole picture
    // and clears the mark.
    s.binding.view.width = 0;
    DefineWindow(s.binding, 0, nullptr);
    EXPECT_FALSE(s.binding.halfWidthView);
    EXPECT_EQ(s.binding.view, (platform::gdi::PixelBox { 0, 0, 352, 240 }));
}

TEST(DisplayControl, DisplayModes)
{
    Session s;
    ScriptedSurface surface(640, 480);
    DefineWindow(s.binding, windowflag::kSurface, &surface);
    // Modes 3 and 4 are accepted without being stored, so the earlier value is kept for
    // comparison.
    const int before = s.binding.requestedMode;
    EXPECT_EQ(SetDisplayMode(s.binding, 3), status::kSuccess);
    EXPECT_EQ(SetDisplayMode(s.binding, 4), status::kSuccess);
    EXPECT_EQ(s.binding.requestedMode, before);
    EXPECT_EQ(SetDisplayMode(s.binding, 9), status::kInvalidState);
    EXPECT_EQ(SetDisplayMode(s.binding, 12), status::kInvalidState);
    EXPECT_EQ(DefineWindow(s.binding, 8, nullptr), status::kBadArgument);

    // Mode 5 asks for 24-bit output: a 24-bit bitmap and no direct formatter.
    EXPECT_EQ(SetDisplayMode(s.binding, 5), status::kSuccess);
    EXPECT_EQ(GetDisplayMode(s.binding), bitmapkind::k24);
    // The direct surface is still bound, but the requested 24-bit output rules out the 16-bit
    // direct formatters.
    EXPECT_EQ(s.binding.formatter, &FormatPictureGdi);
}

TEST(DisplayControl, NonRgb16SurfaceOnA32BitScreenDrawsNothingWithoutWindow)
{
    Session s;
    // Set before DefineWindow, which derives the screen class from it; 32 bits fall into the
    // 24-bit class.
    s.host.services.displayBitsPerPixel = 32;
    ScriptedSurface surface(640, 480, platform::PixelFormat::Rgb24());
    DefineWindow(s.binding, windowflag::kSurface, &surface);
    EXPECT_EQ(s.binding.screenClass, bitmapkind::k24);
    EXPECT_EQ(s.binding.formatter, &FormatPictureGdi);
    EXPECT_EQ(RedrawView(s.binding), status::kSuccess);
    // The GDI formatter has no window to draw to, so the redraw succeeds without touching the
    // surface.
    EXPECT_EQ(surface.locks, 0);
}

// An output-surface library with two surfaces of its own.
class TwoSurfaceLibrary final : public OutputSurfaceLibrary {
public:
    ScriptedSurface window { 640, 480 };
    ScriptedSurface direct { 640, 480 };
    int inits = 0;
    int releases = 0;
    // While false, the library has no surfaces to offer. InitWindow sets it, so a caller gets a
    // surface only by asking again after initialising.
    bool give = true;
    platform::Surface* WindowSurface() override { return give ? &window : nullptr; }
    platform::Surface* DirectSurface() override { return give ? &direct : nullptr; }
    bool InitWindow(platform::gdi::OutputWindow*) override
    {
        ++inits;
        give = true;
        return true;
    }
    bool CompleteInit() override { return true; }
    void Release() override { ++releases; }
};

TEST(DisplayControl, OptionsReplaceTheCallersSurfaceUnlessTheyForbidIt)
{
    struct Case {
        std::uint32_t options;
        const char* expected; // "window", "direct" or "none"
    };
    const Case cases[] = { { 0, "window" }, { displayoption::kDirectOutputSurface, "direct" },
        { displayoption::kNoOutputSurface, "none" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Session s;
        TwoSurfaceLibrary library;
        s.host.services.surfaces = &library;
        ScriptedSurface own(640, 480);
        // The caller's own surface is bound first, so that the options have something to replace.
        DefineWindow(s.binding, windowflag::kSurface, &own);
        ApplyDisplayOptions(s.binding, c.options);
        // No case expects "own"; it appears only when the options failed to replace the caller's
        // surface.
        const std::string what = s.binding.surface == &library.window ? "window"
            : s.binding.surface == &library.direct                    ? "direct"
            : s.binding.surface == nullptr                            ? "none"
                                                                      : "own";
        EXPECT_EQ(what, c.expected);
        EXPECT_EQ((s.binding.flags & bindingflag::kDirectSurface) != 0,
            (c.options & displayoption::kDirectOutputSurface) != 0);
        ReleaseDisplay(s.binding);
        // The library is released once in all three cases, even where none of its surfaces was in
        // use.
        EXPECT_EQ(library.releases, 1);
        EXPECT_EQ(s.binding.surface, nullptr);
    }
}

TEST(DisplayControl, SetDisplayModeInitialisesTheLibraryWhenItHasNoSurfaceYet)
{
    Session s;
    TwoSurfaceLibrary library;
    library.give = false;
    s.host.services.surfaces = &library;
    platform::gdi::headless::MemoryOutputWindow window(352, 240, platform::PixelFormat::Rgb565());
    // Without the surface flag the pointer is taken as an output window. The library has nothing
    // to give at first, so it is initialised once and its window surface is bound afterwards.
    DefineWindow(s.binding, 0, &window);
    EXPECT_EQ(library.inits, 1);
    EXPECT_EQ(s.binding.surface, &library.window);
}

TEST(DisplayControl, ChromaKeyAndSpotLightChooseTheWideningFormatters)
{
    Session s;
    ScriptedSurface surface(352, 240);
    DefineWindow(s.binding, windowflag::kSurface, &surface);
    // 176 columns on a surface 352 wide, with 240 rows on both sides: only the width is doubled.
    DefineView(s.binding, 40, 0, 216, 240);
    EXPECT_EQ(s.binding.formatter, &FormatPictureWide16);
    ChromaKeySpec key;
    key.mode = 1;
    DefineChromaKey(s.binding, key);
    EXPECT_EQ(s.binding.formatter, &FormatPictureWideKeyed16);
    key.mode = 2;
    DefineChromaKey(s.binding, key);
    EXPECT_EQ(s.binding.formatter, &FormatPictureWideFilled16);
    ApplyDisplayOptions(s.binding, displayoption::kSpotLight | displayoption::kNoOutputSurface);
    EXPECT_EQ(s.binding.formatter, &FormatPictureNone); // neither surface nor window any more
    // The option has dropped the surface, so it must be bound again before a drawing formatter can
    // be chosen. The spot light then wins over the chroma key, which is still defined.
    DefineWindow(s.binding, windowflag::kSurface, &surface);
    EXPECT_EQ(s.binding.formatter, &FormatPictureSpot16);
    // Options are replaced as a whole, so leaving out the spot light switches it off. The key of
    // mode 2 has been kept and decides again.
    ApplyDisplayOptions(s.binding, displayoption::kNoOutputSurface);
    DefineWindow(s.binding, windowflag::kSurface, &surface);
    EXPECT_EQ(s.binding.formatter, &FormatPictureWideFilled16);
}

TEST(DisplayControl, RedrawStatuses)
{
    Session s;
    ScriptedSurface surface(352, 240);
    DefineWindow(s.binding, windowflag::kSurface, &surface);
    // Written straight into the field, because ApplyDisplayOptions could also exchange the
    // surface.
    s.binding.options = displayoption::kSilent;
    EXPECT_EQ(RedrawView(s.binding), status::kRedrawRefused);
    s.binding.options = 0;
    s.view.decoded = false;
    EXPECT_EQ(RedrawView(s.binding), status::kSuccess);
    // The count covers both redraws so far: neither the refused one nor the one with an undecoded
    // picture locked the surface.
    EXPECT_EQ(surface.locks, 0);
    s.binding.currentPicture = nullptr;
    EXPECT_EQ(RedrawView(s.binding), status::kNotOpen);
}

TEST(DisplayControl, PictureBitmapIsRebuiltWhenThePictureGrows)
{
    TestServices host;
    DisplayBinding binding;
    binding.services = &host.services;
    // This binding starts without a picture, so the size must be known before DefineWindow creates
    // the bitmap from it.
    ResizeView(binding, 176, 112);
    ScriptedSurface surface(352, 224);
    DefineWindow(binding, windowflag::kSurface, &surface);
    ASSERT_EQ(binding.bitmap.pixels.Height(), 112);

    // The resize alone must rebuild the bitmap; the window is not defined again. The view covered
    // the whole old picture and so grows with it.
    ResizeView(binding, 352, 240);
    EXPECT_EQ(binding.bitmap.pixels.Height(), 240);
    EXPECT_EQ(binding.view, (platform::gdi::PixelBox { 0, 0, 352, 240 }));
    // A whole conversion of the taller picture now fits the bitmap.
    PlanarPicture picture(352, 240, 200);
    // The binding keeps only a pointer to this, so it has to live until the conversion is done.
    const DisplayPicture view = picture.View();
    binding.currentPicture = &view;
    binding.renderMode = rendermode::kFormat;
    FormatPictureSizedSurface(view, binding);
    const std::uint8_t* top = binding.bitmap.pixels.PictureRow(0);
    // A 16-bit pixel is stored low byte first.
    EXPECT_EQ(top[0] | top[1] << 8, video::test::Pixel(200, 128, 128));
}

} // namespace
