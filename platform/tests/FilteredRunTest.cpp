// The rasteriser's filtered runs (spread RGB565 textures, drawn four pixels at a time) against its
// pixel-by-pixel filtering (the same texels as plain RGB565), on the same triangles over the same
// pixels and depths: every pixel and depth must come out the same.
#include "platform/d3d/FilteredRun.h"

#include "platform/d3d/TriangleRasteriser.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using namespace platform;

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kTriangles = 60;

// White leaves the texels as they are, Constant gives each triangle one random colour, and Gouraud
// gives each corner its own.
enum class Colour { White, Constant, Gouraud };

// One way of drawing to compare. The flags go into the rasteriser's setup, while the sizes and the
// coordinate range shape the random texture and triangles.
struct Case {
    const char* name;
    Colour colour;
    bool keyed;
    bool blend;
    bool zWrite;
    bool perspective;
    bool clamp;
    int textureWidth;
    int textureHeight;
    // A range inside 0 to 1 mostly keeps samples within the texture; a wider one makes them clamp
    // or wrap.
    float uvLow; // texture coordinates lie between these
    float uvHigh;
};

// The same picture in three forms, row by row from the top. The bordered form has two more columns
// and two more rows than the others.
struct Texture {
    std::vector<std::uint16_t> texels;
    std::vector<std::uint32_t> spread;
    // The spread texels inside a border of one texel that repeats the nearest edge texel.
    std::vector<std::uint32_t> bordered;
};

// Texels of random colours, one in five black (the key of keyed cases).
Texture MakeTexture(const Case& c, std::mt19937& random)
{
    Texture texture;
    std::uniform_int_distribution<int> colour(0, 0xFFFF);
    for (int i = 0; i < c.textureWidth * c.textureHeight; ++i) {
        const auto texel = static_cast<std::uint16_t>(random() % 5 == 0 ? 0 : colour(random));
        texture.texels.push_back(texel);
        // Copies the texel into both halves and keeps green from the upper half, red and blue from
        // the lower: 0x07E0 becomes 0x07E00000 and 0xF800 stays 0x0000F800. The gaps leave room to
        // multiply all three channels at once by a weight of up to 32, as 31 * 32 = 992 still fits
        // in ten bits. Black stays 0 in both forms, so one key suits both.
        texture.spread.push_back((texel | std::uint32_t { texel } << 16) & 0x07E0F81Fu);
    }
    // Runs from -1 up to and including the size, so a 64 by 32 texture gives 66 by 34 texels.
    // Clamping the position makes column -1 repeat column 0, and a corner of the border repeat the
    // corner texel.
    for (int y = -1; y <= c.textureHeight; ++y)
        for (int x = -1; x <= c.textureWidth; ++x)
            texture.bordered.push_back(texture.spread[std::clamp(y, 0, c.textureHeight - 1) * c.textureWidth
                + std::clamp(x, 0, c.textureWidth - 1)]);
    return texture;
}

// Returns the corners as a flat list, three in a row for each triangle, which is the grouping Draw
// relies on.
std::vector<PolyVertex> MakeTriangles(const Case& c, std::mt19937& random)
{
    // Corners may lie up to 20 pixels beside the picture and 10 above or below it, so that
    // clipping is tested too.
    std::uniform_real_distribution<float> x(-20.0f, kWidth + 20.0f), y(-10.0f, kHeight + 10.0f);
    std::uniform_real_distribution<float> depth(0.0f, 1.0f), w(0.2f, 1.0f), channel(0.0f, 255.0f);
    std::uniform_real_distribution<float> uv(c.uvLow, c.uvHigh);
    std::vector<PolyVertex> corners;
    for (int t = 0; t < kTriangles; ++t) {
        // Small triangles give short spans, the others long ones.
        const float scale = t % 3 == 0 ? 0.1f : 1.0f;
        const float centreX = x(random), centreY = y(random);
        PolyVertex first;
        for (int i = 0; i < 3; ++i) {
            PolyVertex v;
            // Pulls the corner towards the centre. With a scale of 0.1, the 136 pixels of the x
            // range shrink to at most 13.6 on either side; with 1 the corner stays where it was
            // drawn.
            v.x = centreX + (x(random) - centreX) * scale;
            v.y = centreY + (y(random) - centreY) * scale;
            v.z = depth(random);
            // Random values start at 0.2 to stay clear of zero; an equal 1 at all corners leaves
            // no perspective.
            v.w = c.perspective ? w(random) : 1.0f;
            for (int a : { PolyVertex::kR, PolyVertex::kG, PolyVertex::kB, PolyVertex::kA })
                v.attr[a] = c.colour == Colour::White ? 255.0f : channel(random);
            v.attr[PolyVertex::kU] = uv(random);
            v.attr[PolyVertex::kV] = uv(random);
            // Without Gouraud shading the second and third corners take over the first one's
            // channels, so the colour is the same over the whole triangle.
            if (i == 0)
                first = v;
            else if (c.colour != Colour::Gouraud)
                for (int a : { PolyVertex::kR, PolyVertex::kG, PolyVertex::kB, PolyVertex::kA })
                    v.attr[a] = first.attr[a];
            corners.push_back(v);
        }
    }
    return corners;
}

// The colours and depths of one drawing, kWidth * kHeight entries each, row by row without
// padding.
struct Picture {
    std::vector<std::uint16_t> pixels;
    std::vector<std::uint16_t> depth;
};

// Takes the picture by value: each call draws on its own copy and returns it, so the caller's
// background stays unchanged for the next drawing.
Picture Draw(const Case& c, const RasterTexture& texture, const std::vector<PolyVertex>& corners, Picture picture)
{
    RasterSetup setup;
    setup.bits = reinterpret_cast<std::uint8_t*>(picture.pixels.data());
    // This pitch is in bytes, 192 for 96 pixels of two bytes, while the depth pitch below counts
    // 16-bit entries.
    setup.pitch = kWidth * 2;
    setup.depth = picture.depth.data();
    setup.depthPitch = kWidth;
    setup.clipRight = kWidth;
    setup.clipBottom = kHeight;
    setup.zWrite = c.zWrite;
    setup.perspective = c.perspective;
    setup.linear = true;
    setup.clamp = c.clamp;
    setup.texture = &texture;
    setup.blend = c.blend;
    // Each weight is an offset plus a slope times alpha, on a scale of 32: an alpha of 8 gives the
    // source 8 and the target 32 - 8 = 24, so the two add up to 32.
    setup.sourceOffset = 0; // source alpha and its inverse
    setup.sourceSlope = 1;
    setup.targetOffset = 32;
    setup.targetSlope = -1;
    for (std::size_t i = 0; i + 3 <= corners.size(); i += 3)
        for (int orientation : { 1, -1 })
            RasteriseTriangle(setup, corners[i], corners[i + 1], corners[i + 2], orientation);
    return picture;
}

const Case kCases[] = {
    { "opaque texels as they are", Colour::White, false, false, true, true, true, 64, 32, 0.02f, 0.98f },
    { "keyed texels as they are", Colour::White, true, false, true, true, true, 64, 32, 0.02f, 0.98f },
    { "texels times one colour", Colour::Constant, false, false, true, true, true, 64, 32, 0.02f, 0.98f },
    { "keyed texels times Gouraud colours", Colour::Gouraud, true, false, true, true, true, 64, 32, 0.02f, 0.98f },
    { "depth tested, not written", Colour::Gouraud, false, false, false, true, true, 64, 32, 0.02f, 0.98f },
    { "blended keyed texels of one colour", Colour::Constant, true, true, false, true, true, 64, 32, 0.02f, 0.98f },
    { "blended, depth written", Colour::Constant, false, true, true, true, true, 64, 32, 0.02f, 0.98f },
    { "affine, in a repeat of a wrapped texture", Colour::Gouraud, true, false, true, false, false, 64, 32, 1.05f,
        1.95f },
    { "perspective, wrapped across repeats", Colour::White, false, false, true, true, false, 32, 64, -1.5f, 1.5f },
    { "a texture of no power of two", Colour::Constant, true, false, true, true, true, 48, 40, 0.02f, 0.98f },
    // Samples up to a texel over the edges of a clamped texture, and farther.
    { "clamped over the edges, as they are", Colour::White, false, false, true, true, true, 16, 8, -0.06f, 1.06f },
    { "clamped over the edges, keyed", Colour::White, true, false, true, false, true, 16, 8, -0.06f, 1.06f },
    { "clamped over the edges, one colour", Colour::Constant, false, false, true, false, true, 64, 32, 0.0f, 1.0f },
    { "clamped over the edges, Gouraud, keyed", Colour::Gouraud, true, false, true, true, true, 48, 40, -0.01f, 1.01f },
    { "clamped over the edges, blended", Colour::Constant, false, true, false, true, true, 8, 8, -0.1f, 1.1f },
    { "clamped far over the edges", Colour::Constant, true, false, true, true, true, 8, 4, -1.5f, 2.5f },
};

// Draws the same triangles over the same background three times: from plain texels, from spread
// ones, and from spread ones with a border. The plain drawing is the reference for the other two,
// and the comparison is exact, without tolerance for rounding.
TEST(FilteredRun, DrawsWhatThePixelByPixelFilterDraws)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fixed seed, restarted for each case, so that a failing case fails again on the next
        // run and does not depend on the cases before it.
        std::mt19937 random(7);
        const Texture texels = MakeTexture(c, random);
        RasterTexture plain;
        plain.bits = reinterpret_cast<const std::uint8_t*>(texels.texels.data());
        plain.pitch = c.textureWidth * 2;
        plain.width = c.textureWidth;
        plain.height = c.textureHeight;
        plain.format = RasterTexture::Format::Rgb565;
        // A lowest key of 0 with a span of 0 covers the single value 0, black. It has to be set
        // before the copy below, which hands the key on to the spread texture, and from there to
        // the bordered one.
        if (c.keyed) {
            plain.keyLow = 0;
            plain.keySpan = 0;
        }
        RasterTexture spread = plain;
        spread.bits = reinterpret_cast<const std::uint8_t*>(texels.spread.data());
        spread.pitch = c.textureWidth * 4;
        spread.format = RasterTexture::Format::Spread565;

        // What is there already: random colours and depths, so that the depth test goes both ways.
        Picture before;
        std::uniform_int_distribution<int> value(0, 0xFFFF);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            before.pixels.push_back(static_cast<std::uint16_t>(value(random)));
            before.depth.push_back(static_cast<std::uint16_t>(value(random)));
        }
        // Made once and shared by all the drawings; calling this again would move the generator on
        // and give other triangles.
        const std::vector<PolyVertex> corners = MakeTriangles(c, random);
        const Picture expected = Draw(c, plain, corners, before);
        const Picture drawn = Draw(c, spread, corners, before);
        // Makes sure that something was drawn: if nothing were, the comparisons below would hold
        // without testing anything.
        EXPECT_NE(expected.pixels, before.pixels);
        EXPECT_EQ(drawn.pixels, expected.pixels);
        EXPECT_EQ(drawn.depth, expected.depth);
        // The border changes nothing: clamped samples over the edges read it as clamping would,
        // wrapped ones never read it.
        RasterTexture bordered = spread;
        bordered.pitch = (c.textureWidth + 2) * 4;
        // Points at the first real texel, one row and one texel into the data: with a width of 64
        // the pitch is 264 bytes and the offset 268. Row -1 and column -1 therefore still lie
        // inside the vector.
        bordered.bits = reinterpret_cast<const std::uint8_t*>(texels.bordered.data()) + bordered.pitch + 4;
        bordered.clampedBorder = true;
        const Picture drawnBordered = Draw(c, bordered, corners, before);
        EXPECT_EQ(drawnBordered.pixels, expected.pixels);
        EXPECT_EQ(drawnBordered.depth, expected.depth);
    }
}

// The runs by eights against the runs by fours, on the same runs over the same pixels and depths:
// runs of every kind, of lengths that are and are not multiples of eight.
using RunDrawer = void (*)(const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);

// One kind of run with its two drawers. Both must be instances with the same template arguments,
// which choose modulation, blending and depth writing in that order. Keying is no template
// argument: it is set in the run itself.
struct RunKind {
    const char* name;
    bool keyed;
    bool blend; // lengths a multiple of eight
    RunDrawer byFours;
    RunDrawer byEights;
};

const RunKind kRunKinds[] = {
    { "as they are", false, false, &DrawFilteredRunByFours<false, false, true>,
        &DrawFilteredRunByEights<false, false, true> },
    { "keyed, depth not written", true, false, &DrawFilteredRunByFours<false, false, false>,
        &DrawFilteredRunByEights<false, false, false> },
    { "modulated, keyed", true, false, &DrawFilteredRunByFours<true, false, true>,
        &DrawFilteredRunByEights<true, false, true> },
    { "modulated, depth not written", false, false, &DrawFilteredRunByFours<true, false, false>,
        &DrawFilteredRunByEights<true, false, false> },
    { "blended, keyed", true, true, &DrawFilteredRunByFours<true, true, false>,
        &DrawFilteredRunByEights<true, true, false> },
    { "blended, depth written", false, true, &DrawFilteredRunByFours<true, true, true>,
        &DrawFilteredRunByEights<true, true, true> },
};

// Calls the run drawers directly, without the rasteriser, so this test itself must keep the
// texture positions inside the texture and the lengths valid for each kind.
TEST(FilteredRun, ByEightsDrawsWhatByFoursDraws)
{
    // The runs by eights need AVX2 instructions, which a processor without them cannot execute.
    if (!CanDrawByEights())
        GTEST_SKIP() << "the processor has no AVX2";
    // Serves only to pass the texture's size to MakeTexture; its flags and coordinate range are
    // not used.
    const Case texture { "", Colour::White, false, false, false, false, true, 64, 64, 0, 1 };
    constexpr int kRuns = 200;
    constexpr int kMargin = 8; // pixels on each side of the run that must stay as they were
    for (const RunKind& kind : kRunKinds) {
        SCOPED_TRACE(kind.name);
        std::mt19937 random(11);
        const Texture texels = MakeTexture(texture, random);
        std::uniform_int_distribution<int> length(8, 40), value(0, 0xFFFF), weight(0, 32);
        // Positions are in 1/65536 of a texel. A run starts between 21 and 42 and moves at most
        // half a texel per pixel, so 40 pixels take it no further than 1 or 62. The next texel,
        // which filtering also reads, is then still inside the 64.
        std::uniform_int_distribution<std::int32_t> position(21 << 16, 42 << 16), step(-(1 << 15), 1 << 15),
            colour(0, 255 << 16), colourStep(-(3 << 16), 3 << 16), depth(0, 65535 << 15),
            depthStep(-(200 << 15), 200 << 15);
        for (int i = 0; i < kRuns; ++i) {
            // Clearing the low three bits rounds down to a multiple of eight: 29 becomes 24. As
            // lengths start at 8, the result is never zero, which the divisions below need.
            const int count = kind.blend ? length(random) & ~7 : length(random);
            // Values in braces are evaluated from left to right, so the order of the random draws
            // is fixed. Dividing the depth and colour steps by the length limits the change over
            // the whole run: a colour moves by 3 levels at most.
            FilteredRun run { texels.spread.data(), texture.textureWidth, position(random), position(random),
                step(random), step(random), depth(random), depthStep(random) / count, colour(random), colour(random),
                colour(random), colourStep(random) / count, colourStep(random) / count, colourStep(random) / count };
            if (kind.keyed) {
                run.keyLow = 0;
                run.keySpan = 0;
            }
            if (kind.blend) {
                // The two weights are drawn independently, so unlike those in Draw they need not
                // add up to 32.
                run.sourceWeight = weight(random);
                run.targetWeight = weight(random);
            }
            std::vector<std::uint16_t> pixels, depths;
            for (int x = 0; x < count + 2 * kMargin; ++x) {
                pixels.push_back(static_cast<std::uint16_t>(value(random)));
                depths.push_back(static_cast<std::uint16_t>(value(random)));
            }
            // Copied before either drawer runs, so both start from the same pixels and depths.
            std::vector<std::uint16_t> fourPixels = pixels, fourDepths = depths;
            kind.byFours(run, count, fourPixels.data() + kMargin, fourDepths.data() + kMargin);
            kind.byEights(run, count, pixels.data() + kMargin, depths.data() + kMargin);
            // Compares the whole vectors, margins included, so a drawer that alone writes past
            // either end of the run is caught as well. The first difference ends the test.
            ASSERT_EQ(pixels, fourPixels) << "run " << i << " of " << count;
            ASSERT_EQ(depths, fourDepths) << "run " << i << " of " << count;
        }
    }
}

} // namespace
