/*
 * Checks where rectangles and pixel addresses land in the two outputs a binding can have: a
 * surface written directly under a lock, and the picture bitmap used when no window or surface is
 * given. Each test binds its output with DefineWindow, may narrow the view with DefineView, then
 * draws or opens a frame and inspects raw pixels. Rectangles are outlines given by a centre and a
 * distance to each side, not by a corner and a size.
 */
#include "video/display/RenderArea.h"

#include "DisplayTestSupport.h"
#include "video/api/Status.h"
#include "video/display/DisplayControl.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace video;
using video::test::PlanarPicture;
using video::test::ScriptedSurface;
using video::test::SurfacePixel;

constexpr std::uint16_t kColour = 0x7C1F;

// A flat grey picture, no output bound yet.
struct RenderRig : video::test::PictureSession {
    RenderRig()
        : PictureSession(PlanarPicture(352, 240, 120))
    {
    }
};

// The pixels of colour kColour, as (x, y) pairs.
std::set<std::pair<int, int>> Drawn(const platform::MemorySurface& s)
{
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < static_cast<int>(s.Height()); ++y)
        for (int x = 0; x < static_cast<int>(s.Width()); ++x)
            if (SurfacePixel(s, x, y) == kColour)
                drawn.insert({ x, y });
    return drawn;
}

TEST(RenderArea, RectanglesOnADirectSurfaceAreClipped)
{
    RenderRig rig;
    ScriptedSurface surface(640, 480);
    DefineWindow(rig.binding, windowflag::kSurface, &surface);
    DefineView(rig.binding, 0, 0, 352, 240); // the destination is not twice the view: no scaling

    EXPECT_EQ(DrawRectangle(rig.binding, kColour, 10, 10, 20, 20), status::kSuccess);
    const auto drawn = Drawn(surface.memory);
    // Centre 10 with distance 20 spans -10 to 30 on both axes. The sides at -10 are pulled in to 0
    // and still drawn there, hence the pixels at (0, 0) and (0, 30).
    EXPECT_TRUE(drawn.count({ 0, 0 }) && drawn.count({ 30, 30 }) && drawn.count({ 0, 30 }) && drawn.count({ 30, 17 }));
    // (31, 30) lies just past the right side, and (15, 15) is inside the outline, which stays
    // unfilled.
    EXPECT_FALSE(drawn.count({ 31, 30 }) || drawn.count({ 15, 15 }));
    // Drawing outside a frame must release whatever lock it took.
    EXPECT_FALSE(surface.memory.Locked());

    // Entirely outside on any side: nothing drawn, and nothing written beyond the surface.
    for (const auto& [x, y] : { std::pair { 700, 10 }, { 10, 600 }, { -50, 10 }, { 10, -50 } }) {
        // A new surface for each position, so pixels left by an earlier draw cannot hide or fake a
        // result.
        ScriptedSurface other(640, 480);
        DefineWindow(rig.binding, windowflag::kSurface, &other);
        EXPECT_EQ(DrawRectangle(rig.binding, kColour, x, y, 20, 20), status::kSuccess);
        EXPECT_TRUE(Drawn(other.memory).empty());
    }
}

TEST(RenderArea, RectangleOnADoubledHalfWidthViewIsScaled)
{
    RenderRig rig;
    ScriptedSurface surface(352, 240);
    DefineWindow(rig.binding, windowflag::kSurface, &surface);
    // The view is 276 - 100 = 176 wide, exactly half of the 352-pixel surface, which is what turns
    // on horizontal doubling.
    DefineView(rig.binding, 100, 0, 276, 240);
    DrawRectangle(rig.binding, kColour, 110, 50, 5, 5);
    const auto drawn = Drawn(surface.memory);
    // The centre maps to (110 - 100) * 2 = 20 and the distance 5 to 10, giving x from 10 to 30.
    // Heights are not doubled, so y runs from 45 to 55.
    EXPECT_TRUE(drawn.count({ 10, 45 }) && drawn.count({ 30, 55 }));
    EXPECT_FALSE(drawn.count({ 9, 45 }) || drawn.count({ 31, 45 }));
}

TEST(RenderArea, BitmapAddressesAndRectangles)
{
    RenderRig rig;
    rig.host.services.displayBitsPerPixel = 16;
    DefineWindow(rig.binding, 0, nullptr); // no window, no surface: the picture bitmap
    int kind = 0;
    platform::gdi::PixelBox rect;
    RenderFrameInit(rig.binding, kind, rect);
    EXPECT_EQ(kind, bitmapkind::k16);
    ASSERT_EQ(RenderFrameBegin(rig.binding), status::kSuccess);
    EXPECT_EQ(rig.binding.renderMode, rendermode::kBitmapReady);

    int pitch = 0, count = 0;
    std::uint8_t* top = nullptr;
    std::uint8_t* next = nullptr;
    ASSERT_EQ(RenderGetAreaAddress(rig.binding, 0, 0, pitch, count, top), status::kSuccess);
    RenderGetAreaAddress(rig.binding, 0, 1, pitch, count, next);
    EXPECT_EQ(top, rig.binding.bitmap.pixels.PictureRow(0));
    // The bitmap is stored bottom row first: picture row 1 lies 352 * 2 = 704 bytes below row 0 in
    // memory. The pitch reported next is 352, the width in pixels and not bytes.
    EXPECT_EQ(top - next, 704);
    EXPECT_EQ(pitch, 352);
    EXPECT_EQ(count, 1);
    // Starts as a valid pointer, so the null check shows that a refused request clears it. Columns
    // end at 351 and rows at 239, making 352 and 240 the first refused values.
    std::uint8_t* outside = top;
    EXPECT_EQ(RenderGetAreaAddress(rig.binding, 352, 0, pitch, count, outside), status::kInvalidState);
    EXPECT_EQ(outside, nullptr);
    EXPECT_EQ(RenderGetAreaAddress(rig.binding, 0, 240, pitch, count, outside), status::kInvalidState);

    EXPECT_EQ(DrawRectangle(rig.binding, kColour, 5, 5, 3, 3), status::kSuccess);
    const std::uint8_t* row = rig.binding.bitmap.pixels.PictureRow(2);
    // Centre 5 with distance 3 puts the corner at (2, 2); at two bytes a pixel that is bytes 4 and
    // 5, low byte first.
    EXPECT_EQ(row[4] | row[5] << 8, kColour);
    EXPECT_EQ(DrawRectangle(rig.binding, kColour, 5, 900, 3, 3), status::kSuccess); // below: nothing
}

TEST(RenderArea, TwentyFourBitBitmapGetsExpandedFields)
{
    RenderRig rig;
    rig.host.services.displayBitsPerPixel = 32;
    DefineWindow(rig.binding, 0, nullptr);
    // A 32-bit display still gets a 24-bit picture bitmap, so three bytes per pixel are expected
    // below.
    ASSERT_EQ(GetDisplayMode(rig.binding), bitmapkind::k24);
    DrawRectangle(rig.binding, 0x7C1F /* red 31, green 0, blue 31 */ | 0x0120 /* green 9 */, 1, 1, 1, 1);
    // Centre 1 with distance 1 starts the outline at (0, 0), so the first three bytes are a drawn
    // pixel in blue, green, red order.
    const std::uint8_t* p = rig.binding.bitmap.pixels.PictureRow(0);
    EXPECT_EQ(p[0], 0xFF); // blue 31: 31 << 3 | 31, cut to 8 bits
    // Green 9 becomes 72 | 9 = 73.
    EXPECT_EQ(p[1], static_cast<std::uint8_t>(9 << 3 | 9));
    EXPECT_EQ(p[2], 0xFF);
}

TEST(RenderArea, DirectSurfaceStaysLockedForTheFrame)
{
    RenderRig rig;
    ScriptedSurface surface(352, 240);
    DefineWindow(rig.binding, windowflag::kSurface, &surface);
    ASSERT_EQ(RenderFrameBegin(rig.binding), status::kSuccess);
    EXPECT_TRUE(surface.memory.Locked());
    int pitch = 0, count = 0;
    std::uint8_t* at = nullptr;
    RenderGetAreaAddress(rig.binding, 3, 2, pitch, count, at);
    // Surface rows run top down: two full pitches, then 3 pixels of 2 bytes each.
    EXPECT_EQ(at, surface.memory.Pixels().data() + 2 * surface.memory.Pitch() + 6);
    RenderFrameEnd(rig.binding);
    EXPECT_FALSE(surface.memory.Locked());

    surface.lockResults = { platform::surfaceresult::kSurfaceLost };
    EXPECT_EQ(RenderFrameBegin(rig.binding), status::kInvalidState);
    // A failed lock must leave no address behind for later drawing to use.
    EXPECT_EQ(rig.binding.lockedBits, nullptr);
    // With no current picture the status is kNotOpen, distinct from the kInvalidState of a failed
    // lock.
    rig.binding.currentPicture = nullptr;
    EXPECT_EQ(RenderFrameBegin(rig.binding), status::kNotOpen);
}

} // namespace
