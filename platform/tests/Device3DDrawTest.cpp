// What the software 3D device draws: coverage rules, depth, clipping, culling, texturing,
// lighting and 8-bit targets, on small targets.
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Lighting.h"
#include "platform/d3d/Renderer3D.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <utility>

namespace {

using namespace platform;

// What opaque white, the default colour of At(), becomes in RGB565.
constexpr std::uint16_t kWhite = 0xFFFF;

// A device on a small target in memory, with culling off so that triangles of either turn draw.
// The constructor sets no viewport; Reset() does, and clears the target and the depth as well.
struct DrawFixture {
    explicit DrawFixture(
        std::uint32_t width = 16, std::uint32_t height = 16, PixelFormat format = PixelFormat::Rgb565())
        : target(std::make_shared<MemorySurface>(width, height, format))
    {
        // EXPECT rather than ASSERT, because a failing ASSERT returns from the function, which a
        // constructor does not allow.
        EXPECT_EQ(renderer.CreateDevice(kHardwareDeviceGuid, target, device), result3d::kOk);
        device->SetRenderState(RenderState::CullMode, cull::kNone);
    }
    std::uint16_t Pixel(int x, int y) const
    {
        // The pitch counts bytes, so the row is found before the cast to 16-bit pixels. Meant for
        // 16-bit targets; Index() is its counterpart for 8-bit ones.
        return reinterpret_cast<const std::uint16_t*>(target->Pixels().data() + y * target->Pitch())[x];
    }
    std::uint8_t Index(int x, int y) const { return target->Pixels()[y * target->Pitch() + x]; }
    // Depth rows lie one target width apart, counted in values; the pitch of the colour surface
    // plays no part.
    std::uint16_t Depth(int x, int y) const { return device->DepthBuffer()[y * target->Width() + x]; }
    // Finds pixels of exactly this colour, so a blended or shaded pixel does not count. Sets of
    // positions can be compared and joined whatever the drawing order.
    std::set<std::pair<int, int>> Covered(std::uint16_t colour) const
    {
        std::set<std::pair<int, int>> covered;
        for (int y = 0; y < static_cast<int>(target->Height()); ++y)
            for (int x = 0; x < static_cast<int>(target->Width()); ++x)
                if (Pixel(x, y) == colour)
                    covered.insert({ x, y });
        return covered;
    }
    // The colours are blackened directly, but the depth can be cleared only through a viewport
    // attached to the device. The fresh viewport replaces the current one along with its area and
    // lights, so a test that needs its own must attach it afterwards.
    void Reset()
    {
        std::fill(target->Pixels().begin(), target->Pixels().end(), 0);
        auto viewport = std::make_shared<Viewport3D>();
        device->SetCurrentViewport(viewport);
        const SurfaceRect all { 0, 0, static_cast<std::int32_t>(target->Width()),
            static_cast<std::int32_t>(target->Height()) };
        viewport->Clear({ &all, 1 }, clear::kZBuffer);
    }
    void Triangle(TLVertex a, TLVertex b, TLVertex c)
    {
        const TLVertex vertices[] = { a, b, c };
        // Expects success even when nothing is visible: a triangle that is degenerate or off the
        // target is not an error.
        EXPECT_EQ(
            device->DrawPrimitive(PrimitiveType::TriangleList, std::span<const TLVertex>(vertices)), result3d::kOk);
    }

    // Members are destroyed in reverse order, so the device goes first, while the target and the
    // renderer that made it still exist.
    Renderer3D renderer;
    std::shared_ptr<MemorySurface> target;
    std::unique_ptr<Device3D> device;
};

// The colour is 0xAARRGGBB. Fields not set here, such as rhw, specular and the texture
// coordinates, keep the defaults of TLVertex.
TLVertex At(float x, float y, float z = 0.5f, std::uint32_t colour = 0xFFFFFFFF)
{
    TLVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.colour = colour;
    return v;
}

// Right and bottom are exclusive, as in the coverage rule, so Square(2, 2, 10, 10) has 8 x 8
// pixels.
std::set<std::pair<int, int>> Square(int left, int top, int right, int bottom)
{
    std::set<std::pair<int, int>> pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            pixels.insert({ x, y });
    return pixels;
}

// A pixel is drawn when its centre (whole coordinates) lies inside, or on a left or top edge; two
// triangles sharing an edge draw each pixel once.
TEST(Device3DCoverage, SharedEdgesDrawEveryPixelOnce)
{
    struct Case {
        const char* what;
        float left, top, right, bottom;
        std::set<std::pair<int, int>> expected;
    };
    // Both ends of the expected square are the corners rounded up: 2.1 to 10.1 covers columns 3 to
    // 10, and 1.9 to 9.9 covers rows 2 to 9. The last case is then cut to the 16 x 16 target.
    const Case cases[] = {
        { "whole corners: left and top rows in, right and bottom out", 2, 2, 10, 10, Square(2, 2, 10, 10) },
        { "half-way corners", 2.5f, 2.5f, 9.5f, 9.5f, Square(3, 3, 10, 10) },
        { "corners just off whole numbers", 2.1f, 1.9f, 10.1f, 9.9f, Square(3, 2, 11, 10) },
        { "partly off the target", -5, -3, 4, 20, Square(0, 0, 4, 16) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFixture f;
        f.device->SetRenderState(RenderState::ZEnable, 0);
        f.Reset();
        f.Triangle(At(c.left, c.top), At(c.right, c.top), At(c.right, c.bottom));
        const auto first = f.Covered(kWhite);
        // The halves are drawn on a cleared target one after the other. Drawn together in one
        // colour, a pixel covered twice would look like any other.
        f.Reset();
        f.Triangle(At(c.left, c.top), At(c.right, c.bottom), At(c.left, c.bottom));
        const auto second = f.Covered(kWhite);
        std::set<std::pair<int, int>> both;
        for (const auto& p : first) {
            EXPECT_FALSE(second.count(p)) << "drawn twice at " << p.first << "," << p.second;
            both.insert(p);
        }
        both.insert(second.begin(), second.end());
        // No pixel in both halves rules out double drawing; the union matching the square rules
        // out a gap along the diagonal.
        EXPECT_EQ(both, c.expected);
    }
}

TEST(Device3DCoverage, DegenerateAndNonFiniteTrianglesDrawNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        TLVertex a, b, c;
    };
    // The first two have no area. NaN makes every ordered comparison false, so it can slip through
    // a bounds test written as a rejection; such corners must be caught before pixel positions are
    // worked out from them.
    const Case cases[] = {
        { "all corners equal", At(4, 4), At(4, 4), At(4, 4) },
        { "on one line", At(1, 1), At(5, 5), At(9, 9) },
        { "NaN x", At(nan, 1), At(10, 1), At(10, 10) },
        { "infinite y", At(1, 1), At(10, inf), At(10, 10) },
        { "NaN depth", At(1, 1, nan), At(10, 1), At(10, 10) },
        { "wholly off the target", At(-50, -50), At(-20, -50), At(-20, -10) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFixture f;
        f.Reset();
        f.Triangle(c.a, c.b, c.c);
        EXPECT_TRUE(f.Covered(kWhite).empty());
    }
}

TEST(Device3DCoverage, HugeCoordinatesAreClippedToTheViewport)
{
    DrawFixture f(32, 32);
    f.Reset();
    auto viewport = std::make_shared<Viewport3D>();
    ViewportRecord record;
    record.x = 8;
    record.y = 4;
    record.width = 10;
    record.height = 12;
    ASSERT_EQ(viewport->SetViewport2(record), result3d::kOk);
    // Attached after Reset(), which would otherwise put its full-size viewport in place of this
    // one.
    f.device->SetCurrentViewport(viewport);
    f.Triangle(At(-1e7f, -1e7f), At(1e7f, -1e7f), At(0, 1e7f));
    // The triangle covers the whole viewport, so its area is what remains: 8 + 10 = 18 and 4 + 12
    // = 16 are the exclusive ends.
    EXPECT_EQ(f.Covered(kWhite), Square(8, 4, 18, 16));
    // nothing was written outside the target: its padding and the depth slack are untouched
    EXPECT_EQ(f.device->DepthBuffer().back(), 0xFFFF);
}

TEST(Device3DCull, DropsTrianglesByTheirTurnOnScreen)
{
    struct Case {
        std::uint32_t mode;
        bool clockwiseDrawn;
        bool counterClockwiseDrawn;
    };
    // A mode names the turn that is dropped, not the one that is kept.
    const Case cases[] = {
        { cull::kNone, true, true },
        { cull::kClockwise, false, true },
        { cull::kCounterClockwise, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DrawFixture f;
        f.device->SetRenderState(RenderState::CullMode, c.mode);
        f.Reset();
        // top-left, top-right, bottom-left: clockwise on a screen whose y grows downwards
        f.Triangle(At(1, 1), At(12, 1), At(1, 12));
        EXPECT_EQ(!f.Covered(kWhite).empty(), c.clockwiseDrawn);
        f.Reset();
        // The same corners with two of them swapped, which reverses the turn but not the area.
        f.Triangle(At(1, 1), At(1, 12), At(12, 1));
        EXPECT_EQ(!f.Covered(kWhite).empty(), c.counterClockwiseDrawn);
    }
}

TEST(Device3DDepth, NearerOrEqualWins)
{
    struct Case {
        const char* what;
        bool zEnable, zWrite;
        float firstZ, secondZ;
        std::uint16_t expectedColour;
        std::uint16_t expectedDepth;
    };
    const std::uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    const std::uint16_t red565 = 0xF800, blue565 = 0x001F;
    // Depth is stored as z * 65535 rounded down: 0.25 gives 16383 and 0.5 gives 32767. With
    // writing off, the second triangle meets the cleared 0xFFFF and passes although it is farther.
    // With the test off nothing is written either, although writing is enabled.
    const Case cases[] = {
        { "farther second is hidden", true, true, 0.25f, 0.75f, red565, 16383 },
        { "nearer second shows", true, true, 0.75f, 0.25f, blue565, 16383 },
        { "equal depth: the second shows", true, true, 0.5f, 0.5f, blue565, 32767 },
        { "no depth write: the depth stays clear", true, false, 0.25f, 0.75f, blue565, 0xFFFF },
        { "no depth test: the last one shows", false, true, 0.25f, 0.75f, blue565, 0xFFFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFixture f;
        f.device->SetRenderState(RenderState::ZEnable, c.zEnable);
        f.device->SetRenderState(RenderState::ZWriteEnable, c.zWrite);
        f.Reset();
        f.Triangle(At(0, 0, c.firstZ, red), At(16, 0, c.firstZ, red), At(0, 16, c.firstZ, red));
        f.Triangle(At(0, 0, c.secondZ, blue), At(16, 0, c.secondZ, blue), At(0, 16, c.secondZ, blue));
        // (2, 2) lies well inside both triangles, so the result depends on depth alone and not on
        // the coverage rule.
        EXPECT_EQ(f.Pixel(2, 2), c.expectedColour);
        EXPECT_EQ(f.Depth(2, 2), c.expectedDepth);
    }
}

TEST(Device3DShading, GouraudBlendsAndFlatTakesTheFirstCorner)
{
    DrawFixture f(64, 4);
    f.Reset();
    const TLVertex black = At(0, 0, 0.5f, 0xFF000000);
    // The two triangles share the diagonal and fill the whole target. Their colours depend on x
    // alone, so the row looks the same on both sides of the diagonal.
    f.Triangle(black, At(64, 0, 0.5f, 0xFFFFFFFF), At(64, 4, 0.5f, 0xFFFFFFFF));
    f.Triangle(black, At(64, 4, 0.5f, 0xFFFFFFFF), At(0, 4, 0.5f, 0xFF000000));
    // red climbs from 0 to 31 along the row
    EXPECT_EQ(f.Pixel(0, 1) >> 11, 0);
    // Red is about 127 of 255 here, which is 15 or 16 in five bits depending on rounding, hence
    // the tolerance.
    EXPECT_NEAR(f.Pixel(32, 1) >> 11, 16, 1);
    EXPECT_EQ(f.Pixel(63, 1) >> 11, 31);
    f.device->SetRenderState(RenderState::ShadeMode, shade::kFlat);
    f.Reset();
    f.Triangle(black, At(64, 0, 0.5f, 0xFFFFFFFF), At(64, 4, 0.5f, 0xFFFFFFFF));
    // The first corner is black and decides for the whole triangle; blended, column 60 would have
    // a red of about 29.
    EXPECT_EQ(f.Pixel(60, 1), 0);
}

TEST(Device3DShading, SpecularAddsWhenEnabled)
{
    DrawFixture f;
    for (bool enabled : { false, true }) {
        f.device->SetRenderState(RenderState::SpecularEnable, enabled);
        f.Reset();
        TLVertex a = At(0, 0, 0.5f, 0xFF400000), b = At(16, 0, 0.5f, 0xFF400000), c = At(0, 16, 0.5f, 0xFF400000);
        a.specular = b.specular = c.specular = 0x000000FF;
        f.Triangle(a, b, c);
        // Red 0x40 is 8 in five bits, or 0x4000 in place; the specular blue 0xFF adds the full
        // 0x1F. The specular colour is set both times, so only the render state makes the
        // difference.
        EXPECT_EQ(f.Pixel(2, 2), enabled ? 0x401F : 0x4000);
    }
}

// A 4 x 4 texture whose texels are all different, drawn 1:1 onto a square of 4 x 4 pixels.
struct TexturedFixture : DrawFixture {
    // Texels are numbered from 1 to 16 in reading order. None is 0, so a drawn texel can be told
    // from the black target.
    TexturedFixture(PixelFormat textureFormat = PixelFormat::Rgb565())
        : texture(std::make_shared<MemorySurface>(4, 4, textureFormat))
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                SetTexel(x, y, static_cast<std::uint16_t>(1 + y * 4 + x));
        EXPECT_EQ(device->CreateTexture(texture, handle), result3d::kOk);
        device->SetRenderState(RenderState::TextureHandle, handle);
    }
    // The value goes in raw, as a 16-bit pixel or as a palette index, without any colour
    // conversion.
    void SetTexel(int x, int y, std::uint16_t value)
    {
        std::uint8_t* row = texture->Pixels().data() + y * texture->Pitch();
        if (texture->Format().Palettised())
            row[x] = static_cast<std::uint8_t>(value);
        else
            reinterpret_cast<std::uint16_t*>(row)[x] = value;
    }
    // Two triangles sharing the diagonal from top left to bottom right; u runs from left to right
    // and v from top to bottom. All corners keep the same rhw, so the texture is stretched evenly.
    void Quad(float left, float top, float size, float u0, float v0, float u1, float v1, float z = 0.5f)
    {
        TLVertex a = At(left, top, z), b = At(left + size, top, z), c = At(left + size, top + size, z),
                 d = At(left, top + size, z);
        a.tu = d.tu = u0;
        b.tu = c.tu = u1;
        a.tv = b.tv = v0;
        c.tv = d.tv = v1;
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<MemorySurface> texture;
    TextureHandle handle = 0;
};

TEST(Device3DTexture, NearestTexelsAndAddressing)
{
    struct Case {
        const char* what;
        std::uint32_t address;
        float u0, u1;
        int column; // pixel column of the 8-pixel square
        std::uint16_t expectedRow0;
    };
    // Texel (x, 0) has the value x + 1.
    const Case cases[] = {
        { "1:1 left", address::kClamp, 0, 1, 0, 1 },
        { "1:1 right", address::kClamp, 0, 1, 7, 4 },
        { "clamped below 0", address::kClamp, -1, 1, 0, 1 },
        { "clamped past 1", address::kClamp, 0, 2, 7, 4 },
        { "wrapped past 1", address::kWrap, 0, 2, 7, 4 },
        { "wrapped: second copy starts", address::kWrap, 0, 2, 4, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TexturedFixture f;
        f.device->SetRenderState(RenderState::TextureAddress, c.address);
        f.Reset();
        // Pixel p samples u0 + (u1 - u0) * p / 8, times 4 texels. With u from 0 to 2, pixel 7
        // lands on u = 1.75: clamping takes the last texel and wrapping takes 0.75, which is also
        // texel 3. Pixel 4 lands on u = 1, which wraps back to texel 0.
        f.Quad(0, 0, 8, c.u0, 0, c.u1, 1);
        // white diffuse: texels come through unchanged
        EXPECT_EQ(f.Pixel(c.column, 0), c.expectedRow0);
    }
}

TEST(Device3DTexture, DiffuseColourModulatesTexels)
{
    TexturedFixture f;
    // A white texel under pixel (0, 0), so that the result shows the diffuse scale alone.
    f.SetTexel(0, 0, 0xFFFF);
    f.Reset();
    TLVertex a = At(0, 0, 0.5f, 0xFF808080), b = At(4, 0, 0.5f, 0xFF808080), c = At(0, 4, 0.5f, 0xFF808080);
    a.tu = a.tv = b.tv = c.tu = 0;
    b.tu = 1;
    c.tv = 1;
    f.Triangle(a, b, c);
    EXPECT_EQ(f.Pixel(0, 0), (15 << 11) | (31 << 5) | 15); // 31 * 129 / 256, 63 * 129 / 256
}

TEST(Device3DTexture, LinearFilterBlendsNeighbours)
{
    TexturedFixture f;
    f.device->SetRenderState(RenderState::TextureMag, filter::kLinear);
    f.device->SetRenderState(RenderState::TextureMin, filter::kLinear);
    // With wrapping, the first column would blend with the white texels from the other side and
    // not be black.
    f.device->SetRenderState(RenderState::TextureAddress, address::kClamp);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            f.SetTexel(x, y, x < 2 ? 0 : 0xFFFF);
    f.Reset();
    f.Quad(0, 0, 16, 0, 0, 1, 1);
    // columns sample from black through grey to white
    EXPECT_EQ(f.Pixel(0, 8), 0);
    EXPECT_EQ(f.Pixel(15, 8), 0xFFFF);
    // Four pixels share a texel. Pixel 8 falls on texel position 2, half-way between the centres
    // of the black column 1 and the white column 2, so it should be a middle grey; the wide bounds
    // leave room for rounding.
    const int middle = f.Pixel(8, 8) >> 11;
    EXPECT_GT(middle, 8);
    EXPECT_LT(middle, 24);
    // The ramp must climb without a step back; equal neighbours are allowed, as at the clamped
    // ends.
    for (int x = 1; x < 16; ++x)
        EXPECT_GE(f.Pixel(x, 8) >> 11, f.Pixel(x - 1, 8) >> 11) << x;
}

TEST(Device3DTexture, ColourKeyLeavesPixelAndDepth)
{
    for (bool enabled : { false, true }) {
        SCOPED_TRACE(enabled);
        TexturedFixture f;
        f.texture->SetColorKey(ColorKey { 6, 7 }); // texels (1, 1) and (2, 1)
        f.device->SetRenderState(RenderState::ColourKeyEnable, enabled);
        f.Reset();
        f.Quad(0, 0, 4, 0, 0, 1, 1, 0.25f);
        EXPECT_EQ(f.Pixel(1, 1), enabled ? 0 : 6);
        EXPECT_EQ(f.Pixel(2, 1), enabled ? 0 : 7);
        // A keyed pixel must leave the depth clear as well, or the invisible part of a texture
        // would hide what is drawn behind it later.
        EXPECT_EQ(f.Depth(1, 1), enabled ? 0xFFFF : 16383);
        // Texel (3, 1) has the value 8, just past the key, and is drawn in both runs.
        EXPECT_EQ(f.Pixel(3, 1), 8);
    }
}

TEST(Device3DTexture, LinearFilteringKeysByTheNearestTexel)
{
    TexturedFixture f;
    f.texture->SetColorKey(ColorKey { 6, 7 }); // texels (1, 1) and (2, 1)
    f.device->SetRenderState(RenderState::ColourKeyEnable, 1);
    f.device->SetRenderState(RenderState::TextureMag, filter::kLinear);
    f.Reset();
    // Pixel x samples half-way between texels x - 1 and x, and is keyed by texel x.
    f.Quad(0, 0, 4, 0, 0, 1, 1, 0.25f);
    EXPECT_EQ(f.Pixel(1, 1), 0);
    EXPECT_EQ(f.Pixel(2, 1), 0);
    EXPECT_EQ(f.Depth(2, 1), 0xFFFF);
    // Half of this pixel's blend comes from the keyed texel 2, yet it is drawn, because its own
    // texel 3 is not keyed.
    EXPECT_NE(f.Pixel(3, 1), 0);
}

TEST(Device3DTexture, ChangesToTheSurfaceShowAtTheNextDraw)
{
    for (std::uint32_t filter : { filter::kNearest, filter::kLinear }) {
        SCOPED_TRACE(filter);
        TexturedFixture f;
        f.device->SetRenderState(RenderState::TextureMag, filter);
        // Under linear filtering pixel 0 lies half-way between texel 0 and the one before it.
        // Clamping makes both the same texel, so the exact value comes back with either filter.
        f.device->SetRenderState(RenderState::TextureAddress, address::kClamp);
        f.Reset();
        f.Quad(0, 0, 4, 0, 0, 1, 1);
        EXPECT_EQ(f.Pixel(0, 0), 1);
        // Written straight into the surface memory, without telling the device, which must still
        // show the new value at the next draw.
        f.SetTexel(0, 0, 0x1234);
        f.Reset();
        f.Quad(0, 0, 4, 0, 0, 1, 1);
        EXPECT_EQ(f.Pixel(0, 0), 0x1234);
    }
}

TEST(Device3DBlend, PixelsMixWithTheTargetByTheBlendFactors)
{
    struct Case {
        const char* what;
        PixelFormat format;
        std::uint32_t source, destination;
        std::uint32_t colour; // the drawn colour, 0xAARRGGBB
        std::uint16_t target, expected;
    };
    using namespace blend;
    const PixelFormat rgb565 = PixelFormat::Rgb565(), rgb555 = PixelFormat::Rgb555();
    // Target red 31, green 40 (565) or 20 (555), blue 10.
    const std::uint16_t target565 = 31 << 11 | 40 << 5 | 10, target555 = 31 << 10 | 20 << 5 | 10;
    // Source and target are each multiplied by their factor and added per channel. White at a
    // quarter: green is 63 / 4 + 40 * 3 / 4, about 46. In the adding case 0x80 is 16 in five bits,
    // so blue is 16 + 10 = 26 while red and green stop at 31 and 63. Its alpha of 0 does not
    // matter, as neither factor uses alpha.
    const Case cases[] = {
        { "black at half over the target halves it", rgb565, kSourceAlpha, kInverseSourceAlpha, 0x80000000, target565,
            16 << 11 | 20 << 5 | 5 },
        { "white at a quarter", rgb565, kSourceAlpha, kInverseSourceAlpha, 0x40FFFFFF, target565,
            31 << 11 | 46 << 5 | 15 },
        { "opaque replaces", rgb565, kSourceAlpha, kInverseSourceAlpha, 0xFF000000, target565, 0 },
        { "adding saturates", rgb565, kOne, kOne, 0x00808080, target565, 31 << 11 | 63 << 5 | 26 },
        { "zero and one keep the target", rgb565, kZero, kOne, 0xFFFFFFFF, target565, target565 },
        { "unknown factors draw as one and zero", rgb565, 99, 99, 0x00102030, target565, 2 << 11 | 8 << 5 | 6 },
        { "RGB555 halves too", rgb555, kSourceAlpha, kInverseSourceAlpha, 0x80000000, target555,
            16 << 10 | 10 << 5 | 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFixture f(16, 16, c.format);
        f.Reset();
        // Done after Reset(), which blackens the target, so that the blend has a known colour to
        // mix with.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                reinterpret_cast<std::uint16_t*>(f.target->Pixels().data() + y * f.target->Pitch())[x] = c.target;
        f.device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        f.device->SetRenderState(RenderState::SourceBlend, c.source);
        f.device->SetRenderState(RenderState::DestinationBlend, c.destination);
        f.Triangle(At(0, 0, 0.5f, c.colour), At(16, 0, 0.5f, c.colour), At(0, 16, 0.5f, c.colour));
        EXPECT_EQ(f.Pixel(2, 2), c.expected);
        EXPECT_EQ(f.Pixel(15, 15), c.target) << "outside the triangle";
    }
}

TEST(Device3DBlend, AlphaStepsAcrossAGouraudTriangleAndOffDrawsOpaque)
{
    DrawFixture f(32, 4);
    const auto draw = [&f](bool blend) {
        f.Reset();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 32; ++x)
                reinterpret_cast<std::uint16_t*>(f.target->Pixels().data() + y * f.target->Pitch())[x] = 31 << 11;
        f.device->SetRenderState(RenderState::AlphaBlendEnable, blend);
        f.device->SetRenderState(RenderState::SourceBlend, blend::kSourceAlpha);
        f.device->SetRenderState(RenderState::DestinationBlend, blend::kInverseSourceAlpha);
        // Black from transparent on the left to opaque on the right.
        f.Triangle(At(0, -40, 0.5f, 0x00000000), At(32, 0, 0.5f, 0xFF000000), At(0, 40, 0.5f, 0x00000000));
    };
    draw(true);
    EXPECT_EQ(f.Pixel(0, 0) >> 11, 31);
    // Alpha is one half at column 16, so half of the red 31 is left: 15 or 16.
    EXPECT_NEAR(f.Pixel(16, 0) >> 11, 16, 1);
    for (int x = 1; x < 31; ++x)
        EXPECT_LE(f.Pixel(x, 0) >> 11, f.Pixel(x - 1, 0) >> 11) << x;
    draw(false);
    // With blending off, alpha is ignored: even the fully transparent left end replaces the red
    // with black.
    EXPECT_EQ(f.Pixel(0, 0), 0);
    EXPECT_EQ(f.Pixel(16, 0), 0);
}

TEST(Device3DTexture, PerspectiveFollowsDepthAcrossASpan)
{
    // A quad whose right side is four times as far away: with perspective, the texture's middle
    // lies well right of the screen's middle; without, it lies in the middle.
    for (bool perspective : { false, true }) {
        SCOPED_TRACE(perspective);
        DrawFixture f(64, 4);
        auto texture = std::make_shared<MemorySurface>(2, 1, PixelFormat::Rgb565());
        reinterpret_cast<std::uint16_t*>(texture->Pixels().data())[0] = 0x001F;
        // Two texels, blue then red, so the change of colour on screen marks where u passes 0.5.
        reinterpret_cast<std::uint16_t*>(texture->Pixels().data())[1] = 0xF800;
        TextureHandle handle = 0;
        ASSERT_EQ(f.device->CreateTexture(texture, handle), result3d::kOk);
        f.device->SetRenderState(RenderState::TextureHandle, handle);
        f.device->SetRenderState(RenderState::TexturePerspective, perspective);
        f.Reset();
        TLVertex a = At(0, 0), b = At(64, 0), c = At(64, 4), d = At(0, 4);
        // rhw is one over the distance: 1 on the left and 0.25 on the right.
        a.rhw = d.rhw = 1.0f;
        b.rhw = c.rhw = 0.25f;
        a.tu = d.tu = 0;
        b.tu = c.tu = 1;
        a.tv = b.tv = 0;
        c.tv = d.tv = 1;
        f.Triangle(a, b, c);
        f.Triangle(a, c, d);
        int firstRed = 64;
        // Walking from right to left leaves the leftmost red column; 64 means none was found.
        for (int x = 63; x >= 0; --x)
            if (f.Pixel(x, 1) == 0xF800)
                firstRed = x;
        // At a share s of the width, u is 0.25s / (1 - 0.75s), which is 0.5 at s = 0.8. That is
        // column 51.2, so the first red pixel is 52.
        if (perspective)
            EXPECT_NEAR(firstRed, 52, 1); // u reaches 0.5 at 0.8 of the width
        else
            EXPECT_NEAR(firstRed, 32, 1);
    }
}

// Untransformed vertices: a camera at the origin looking down -z, 90 degrees wide.
struct SceneFixture : DrawFixture {
    SceneFixture()
        : DrawFixture(32, 32)
    {
        // x and y divided by -z; depth from 0 at z = -1 to 1 at z = -101
        Matrix4 projection;
        // Vertices are rows multiplied from the left, so the last column gives w = -z, and depth
        // is (-1.01z - 1.01) / -z. At z = -1 that is 0 / 1, at z = -101 it is 101 / 101.
        projection.m = { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, -1.01f, -1 }, { 0, 0, -1.01f, 0 } } };
        device->SetTransform(TransformState::Projection, projection);
        EXPECT_EQ(renderer.CreateMaterial(material), result3d::kOk);
        MaterialRecord record;
        // A material that glows white makes lit vertices white without any light or ambient, so
        // Covered(kWhite) works for these scenes as well.
        record.emissive = { 1, 1, 1, 1 };
        renderer.SetMaterial(material, record);
        device->SetLightState(LightState::Material, material);
    }
    void Draw(std::initializer_list<Vertex> vertices)
    {
        const std::vector<Vertex> list(vertices);
        // The vector outlives the call, as the span only points into it.
        EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, std::span<const Vertex>(list)), result3d::kOk);
    }
    MaterialHandle material = 0;
};

// The normal is (0, 0, 1), facing the camera, and both texture coordinates are 0.
Vertex Point(float x, float y, float z)
{
    return { x, y, z, 0, 0, 1, 0, 0 };
}

TEST(Device3DClip, NearAndFarPlanesCutTriangles)
{
    struct Case {
        const char* what;
        std::vector<Vertex> triangle;
        std::size_t expectedPixels;
    };
    // At z = -2 the corners project to plus and minus 0.5, which is 8 pixels from the centre at
    // 16. The triangle has legs of 16 pixels and an area of 128; the tolerance used below covers
    // the pixels on its slanted edge.
    const Case cases[] = {
        { "in front", { Point(-1, -1, -2), Point(1, -1, -2), Point(-1, 1, -2) }, 128 },
        { "wholly behind the eye", { Point(-1, -1, 2), Point(1, -1, 2), Point(-1, 1, 2) }, 0 },
        { "wholly beyond the far plane", { Point(-1, -1, -500), Point(1, -1, -500), Point(-1, 1, -500) }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneFixture f;
        f.Reset();
        f.device->DrawPrimitive(PrimitiveType::TriangleList, std::span<const Vertex>(c.triangle));
        EXPECT_NEAR(static_cast<double>(f.Covered(kWhite).size()), static_cast<double>(c.expectedPixels), 8.0);
    }
    // Triangles reaching from in front to behind the eye draw their front parts, cut where they
    // meet the near plane (z = -1, 0.1 above the centre for the first).
    SceneFixture f;
    f.Reset();
    f.Draw({ Point(-0.5f, 0, -2), Point(0.5f, 0, -2), Point(0, 0.5f, 3) });
    f.Draw({ Point(-1, -1, -2), Point(1, -1, -2), Point(0, -0.5f, 1) });
    const auto covered = f.Covered(kWhite);
    EXPECT_FALSE(covered.empty());
    // The first triangle's highest point after the cut is 0.1 * 16 = 1.6 pixels above the centre,
    // at y = 14.4. Without the cut, the corner behind the eye would be divided by a negative w and
    // land elsewhere.
    for (const auto& [x, y] : covered)
        EXPECT_GE(y, 14) << x;
}

TEST(Device3DLighting, SumsAmbientEmissiveAndDirectionalLights)
{
    struct Case {
        const char* what;
        std::uint32_t ambient;
        MaterialRecord material;
        std::vector<LightRecord> lights;
        Vector3f normal;
        std::uint32_t expected;
    };
    MaterialRecord ambientOnly;
    ambientOnly.ambient = { 1, 1, 1, 1 };
    ambientOnly.diffuse = { 0, 0, 0, 1 };
    MaterialRecord translucent = ambientOnly;
    translucent.diffuse.a = 0.5f;
    MaterialRecord diffuse;
    diffuse.diffuse = { 1, 0.5f, 0, 1 };
    diffuse.emissive = { 0, 0, 0.25f, 0 };
    LightRecord down;
    down.type = LightType::Directional;
    down.colour = { 1, 1, 1, 0 };
    // The direction is the way the light travels, so a normal pointing up faces a light that
    // shines down.
    down.direction = { 0, -1, 0 };
    LightRecord point = down;
    point.type = LightType::Point;
    LightRecord slanted = down;
    slanted.direction = { 0, -0.6f, -0.8f };
    // Channels are summed, limited to 1, then scaled by 255 and rounded down: 0.5 gives 0x7F and
    // 0.25 gives 0x3F. For the slanted light the cosine is 0.6, so red is 153 or 0x99, and green
    // is 0.3 * 255 = 76 or 0x4C. Alpha comes from the diffuse alpha and is not lit.
    const Case cases[] = {
        { "white ambient, ambient material", 0xFFFFFF, ambientOnly, {}, { 0, 1, 0 }, 0xFFFFFFFF },
        { "grey ambient", 0x808080, ambientOnly, {}, { 0, 1, 0 }, 0xFF808080 },
        { "alpha is the diffuse alpha", 0x808080, translucent, {}, { 0, 1, 0 }, 0x7F808080 },
        { "light from above on an up normal", 0, diffuse, { down }, { 0, 1, 0 }, 0xFFFF7F3F },
        { "facing away: only emissive", 0, diffuse, { down }, { 0, -1, 0 }, 0xFF00003F },
        { "slanted: cosine", 0, diffuse, { slanted }, { 0, 1, 0 }, 0xFF994C3F },
        { "two lights clamp at white", 0, diffuse, { down, down, down }, { 0, 1, 0 }, 0xFFFFFF3F },
        { "point lights are not used", 0, diffuse, { point }, { 0, 1, 0 }, 0xFF00003F },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lighting lighting;
        // Must come before Colour(), which is given only the normal and takes the rest from here.
        lighting.Prepare(c.ambient, c.material, c.lights);
        EXPECT_EQ(lighting.Colour(c.normal), c.expected);
    }
}

TEST(Device3DLighting, DeviceLightsUntransformedVerticesWithTheViewportLights)
{
    SceneFixture f;
    MaterialRecord record;
    record.diffuse = { 1, 1, 1, 1 };
    // Replaces the fixture's glowing material, so brightness now depends on the lights alone.
    f.renderer.SetMaterial(f.material, record);
    LightHandle light = 0;
    ASSERT_EQ(f.renderer.CreateLight(light), result3d::kOk);
    LightRecord down;
    down.type = LightType::Directional;
    down.colour = { 1, 0, 0, 0 };
    // Shines away from the camera, straight against the normals from Point(), so the cosine is 1.
    down.direction = { 0, 0, -1 };
    f.renderer.SetLight(light, down);
    f.Reset();
    f.Draw({ Point(-1, -1, -2), Point(1, -1, -2), Point(-1, 1, -2) });
    EXPECT_EQ(f.Pixel(10, 20), 0); // no light in the viewport yet
    // Lights belong to the viewport: creating one in the renderer is not enough for it to shine.
    f.device->CurrentViewport()->AddLight(light);
    // Drawn over the first triangle without a reset; the equal depth lets the second one through.
    f.Draw({ Point(-1, -1, -2), Point(1, -1, -2), Point(-1, 1, -2) });
    EXPECT_EQ(f.Pixel(10, 20), 0xF800);
    // a world transform that turns the normal away from the light darkens it
    Matrix4 turn;
    turn.m[2][2] = -1;
    turn.m[0][0] = -1;
    f.device->SetTransform(TransformState::World, turn);
    f.Reset();
    f.Draw({ Point(1, -1, 2), Point(-1, -1, 2), Point(1, 1, 2) });
    EXPECT_EQ(f.Pixel(10, 20), 0);
}

TEST(Device3DIndexed, IndicesPastTheVerticesAreRefused)
{
    DrawFixture f;
    f.Reset();
    const TLVertex vertices[] = { At(0, 0), At(16, 0), At(0, 16) };
    const std::uint16_t good[] = { 0, 1, 2 };
    // Index 3 is one past the last of the three vertices, the smallest index that is wrong.
    const std::uint16_t bad[] = { 0, 1, 3 };
    EXPECT_EQ(f.device->DrawIndexedPrimitive(PrimitiveType::TriangleList, vertices, bad), result3d::kBadIndex);
    // One bad index refuses the whole call. The bad list is tried first, while the target is still
    // black, so that any drawing would show.
    EXPECT_TRUE(f.Covered(kWhite).empty());
    EXPECT_EQ(f.device->DrawIndexedPrimitive(PrimitiveType::TriangleList, vertices, good), result3d::kOk);
    EXPECT_FALSE(f.Covered(kWhite).empty());
}

TEST(Device3DClear, ClearsInsideTheViewportOnly)
{
    DrawFixture f;
    MaterialHandle background = 0;
    ASSERT_EQ(f.renderer.CreateMaterial(background), result3d::kOk);
    MaterialRecord record;
    // The clear takes its colour from the diffuse part of the background material; pure green is
    // 0x07E0 in RGB565.
    record.diffuse = { 0, 1, 0, 1 };
    f.renderer.SetMaterial(background, record);
    auto viewport = std::make_shared<Viewport3D>();
    ViewportRecord area;
    area.x = 4;
    area.y = 4;
    area.width = 7; // rows of four pixels and some
    area.height = 100; // cut at the target
    viewport->SetViewport2(area);
    viewport->SetBackground(background);
    f.device->SetCurrentViewport(viewport);
    // Larger than the viewport on all sides, so the viewport and the target alone limit the clear:
    // columns 4 to 10, and rows from 4 down to the target's end at 16.
    const SurfaceRect all { -100, -100, 100, 100 };
    viewport->Clear({ &all, 1 }, clear::kTarget);
    EXPECT_EQ(f.Covered(0x07E0), Square(4, 4, 11, 16));
}

// 8-bit targets: texel indices are written as they are.
TEST(Device3DPalette, OwnRasteriserWritesTexelIndices)
{
    DrawFixture f(16, 16, PixelFormat::Palette8());
    auto texture = std::make_shared<MemorySurface>(4, 4, PixelFormat::Palette8());
    // Numbers every byte of the surface, any padding included, so the texel at (x, y) is 40 + y *
    // pitch + x; the check at (1, 2) uses the same formula.
    for (std::size_t i = 0; i < texture->Pixels().size(); ++i)
        texture->Pixels()[i] = static_cast<std::uint8_t>(40 + i);
    TextureHandle handle = 0;
    ASSERT_EQ(f.device->CreateTexture(texture, handle), result3d::kOk);
    f.device->SetRenderState(RenderState::TextureHandle, handle);
    f.Reset();
    TLVertex a = At(0, 0), b = At(4, 0), c = At(4, 4), d = At(0, 4);
    b.tu = c.tu = 1;
    c.tv = d.tv = 1;
    f.Triangle(a, b, c);
    f.Triangle(a, c, d);
    EXPECT_EQ(f.Index(0, 0), 40);
    EXPECT_EQ(f.Index(3, 0), 43);
    EXPECT_EQ(f.Index(1, 2), 40 + texture->Pitch() * 2 + 1);
    EXPECT_EQ(f.Index(5, 5), 0);
}

// Stands in for a rasteriser supplied by the program. It draws nothing, but checks that each
// polygon arrives already clipped and counts the calls.
struct RecordingRasteriser : PaletteRasteriser {
    void DrawPolygon(const PaletteTarget& target, const SurfaceRect& clip, std::span<TLVertex> polygon,
        const TextureView*, const PolygonState&) override
    {
        ++polygons;
        for (const TLVertex& v : polygon) {
            EXPECT_GE(v.x, static_cast<float>(clip.left));
            // Right and bottom count as inside here, since clipping puts new corners exactly on
            // those edges.
            EXPECT_LE(v.x, static_cast<float>(clip.right));
            EXPECT_GE(v.y, static_cast<float>(clip.top));
            EXPECT_LE(v.y, static_cast<float>(clip.bottom));
        }
        EXPECT_EQ(target.width, 16u);
    }
    void ClearDepth(const SurfaceRect& area) override { cleared = area; }
    int polygons = 0;
    SurfaceRect cleared;
};

TEST(Device3DPalette, HandsClippedPolygonsToTheProgramsRasteriser)
{
    DrawFixture f(16, 16, PixelFormat::Palette8());
    RecordingRasteriser rasteriser;
    f.device->SetPaletteRasteriser(&rasteriser);
    f.Reset();
    // The depth clear in Reset() is passed on to the program's rasteriser, with the area already
    // cut to the target.
    EXPECT_EQ(rasteriser.cleared, (SurfaceRect { 0, 0, 16, 16 }));
    f.Triangle(At(-100, -100), At(100, -50), At(8, 300));
    f.Triangle(At(-100, -100), At(-50, -100), At(-50, -50)); // wholly outside
    // Clipping can give the first triangle more than three corners, but it is still handed over as
    // one polygon.
    EXPECT_EQ(rasteriser.polygons, 1);
    EXPECT_EQ(f.Index(8, 8), 0); // the device drew nothing itself
}

} // namespace
