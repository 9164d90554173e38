#include "engine/render/SoftwareRasteriser.h"

#include "engine/render/NearestColour.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kRedArgb = 0xFFFF0000;
constexpr std::uint8_t kRedIndex = 7;
constexpr std::uint8_t kOtherIndex = 9;

// A 16 x 8 target of index 0 with a cleared depth buffer; red maps to kRedIndex, every other
// colour to kOtherIndex.
class SmallTarget : public testing::Test {
protected:
    SmallTarget()
        : pixels(kWidth * kHeight, 0)
    {
        NearestColourTable.fill(kOtherIndex);
        NearestColourTable[ToRgb565(kRedArgb)] = kRedIndex;
        target = { pixels.data(), kWidth, kWidth, kHeight };
        ClearSoftwareBuffer(target);
    }
    ~SmallTarget() override { NearestColourTable.fill(0); }

    static PipelineVertex V(float x, float y, float z = 0.5f, float u = 0, float v = 0)
    {
        PipelineVertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.z = z;
        vertex.tu = u;
        vertex.tv = v;
        vertex.colour = kRedArgb;
        return vertex;
    }
    // Rows of the target as text: '.' for 0, else the index as a digit or letter.
    std::string Row(int y) const
    {
        std::string row;
        for (int x = 0; x < kWidth; ++x) {
            const int p = pixels[static_cast<std::size_t>(y * kWidth + x)];
            row += p == 0 ? '.' : static_cast<char>(p < 10 ? '0' + p : 'a' + p - 10);
        }
        return row;
    }
    std::int32_t Depth(int x, int y) const { return DepthBuffer[static_cast<std::size_t>(y * kWidth + x)]; }

    static constexpr int kWidth = 16;
    static constexpr int kHeight = 8;
    std::vector<std::uint8_t> pixels;
    RasterTarget target;
};

TEST_F(SmallTarget, SpansCoverFromTheRoundedLeftUpToTheRoundedRight)
{
    // Corners on whole numbers: columns 2 to 11, rows 1 and 2.
    const PipelineVertex quad[4] = { V(2, 1), V(12, 1), V(12, 3), V(2, 3) };
    FillPolygonFlatZ(target, quad, 4);
    EXPECT_EQ(Row(0), "................");
    EXPECT_EQ(Row(1), "..7777777777....");
    EXPECT_EQ(Row(2), "..7777777777....");
    EXPECT_EQ(Row(3), "................");
    // Fractions round up: 4.2 -> 5, 8.0 -> 8; rows from 4.5 -> 5 to 6.5 -> 7 (row 7 excluded).
    const PipelineVertex other[4] = { V(4.2f, 4.5f), V(8, 4.5f), V(8, 6.5f), V(4.2f, 6.5f) };
    FillPolygonFlat(target, other, 4);
    EXPECT_EQ(Row(4), "................");
    EXPECT_EQ(Row(5), ".....777........");
    EXPECT_EQ(Row(6), ".....777........");
    EXPECT_EQ(Row(7), "................");
}

TEST_F(SmallTarget, ThinAndDegeneratePolygonsDrawNothing)
{
    struct Case {
        const char* name;
        std::vector<PipelineVertex> polygon;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { "rounded top and bottom rows equal", { V(1, 2.2f), V(9, 2.4f), V(5, 2.8f) } },
        { "all on one line", { V(1, 1), V(5, 5), V(3, 3) } },
        { "a point", { V(4, 4), V(4, 4), V(4, 4) } },
        { "not a number", { V(1, 1), V(nan, 5), V(3, 6) } },
        { "too far away", { V(1, 1), V(1e9f, 5), V(3, 6) } },
        { "two vertices", { V(1, 1), V(9, 5) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillPolygonFlatZ(target, c.polygon.data(), c.polygon.size());
        FillPolygonFlat(target, c.polygon.data(), c.polygon.size());
        for (int y = 0; y < kHeight; ++y)
            EXPECT_EQ(Row(y), "................");
    }
}

TEST_F(SmallTarget, DepthTestIsStrictlyLess)
{
    PipelineVertex first[3] = { V(0, 0, 0.5f), V(8, 0, 0.5f), V(0, 8, 0.5f) };
    FillPolygonFlatZ(target, first, 3);
    const std::int32_t drawn = Depth(1, 1);
    EXPECT_EQ(drawn, 0x40000000);
    // The same depth in another colour does not overwrite; a nearer one does; a farther one not.
    for (PipelineVertex& v : first)
        v.colour = 0xFF00FF00;
    FillPolygonFlatZ(target, first, 3);
    EXPECT_EQ(Row(1)[1], '7');
    PipelineVertex farther[3] = { V(0, 0, 0.6f), V(8, 0, 0.6f), V(0, 8, 0.6f) };
    farther[0].colour = 0xFF00FF00;
    FillPolygonFlatZ(target, farther, 3);
    EXPECT_EQ(Row(1)[1], '7');
    PipelineVertex nearer[3] = { V(0, 0, 0.25f), V(8, 0, 0.25f), V(0, 8, 0.25f) };
    nearer[0].colour = 0xFF00FF00;
    FillPolygonFlatZ(target, nearer, 3);
    EXPECT_EQ(Row(1)[1], '9');
    EXPECT_EQ(Depth(1, 1), 0x20000000);
    // Outside the triangle the depth stays empty.
    EXPECT_EQ(Depth(15, 7), kDepthEmpty);
}

TEST_F(SmallTarget, FlatFillIgnoresAndKeepsDepth)
{
    const PipelineVertex nearQuad[4] = { V(0, 0, 0.1f), V(16, 0, 0.1f), V(16, 8, 0.1f), V(0, 8, 0.1f) };
    FillPolygonFlatZ(target, nearQuad, 4);
    PipelineVertex farQuad[4] = { V(0, 0, 0.9f), V(16, 0, 0.9f), V(16, 8, 0.9f), V(0, 8, 0.9f) };
    farQuad[0].colour = 0xFF0000FF;
    const std::int32_t before = Depth(3, 3);
    FillPolygonFlat(target, farQuad, 4);
    EXPECT_EQ(Row(3), "9999999999999999");
    EXPECT_EQ(Depth(3, 3), before);
}

TEST_F(SmallTarget, TexturedFillSamplesAndSkipsTexelZero)
{
    // A 4 x 2 texture: the top row 1 2 0 3 (texel 0 transparent), the bottom row 4 5 6 8.
    const std::uint8_t texels[8] = { 1, 2, 0, 3, 4, 5, 6, 8 };
    const TextureImage texture { texels, 4, 4, 2 };
    // Behind it, a far red square over the same pixels.
    const PipelineVertex back[4] = { V(0, 0, 0.9f), V(8, 0, 0.9f), V(8, 2, 0.9f), V(0, 2, 0.9f) };
    FillPolygonFlatZ(target, back, 4);
    // u runs 0..1 over 8 pixels: column x samples texel floor(x / 8 * 3 + eps) -> 0 0 0 1 1 1 2 2;
    // v runs 0..1 over 2 rows: row 0 samples texel row 0, row 1 texel row 0 (v = 0.5 -> 0.5).
    PipelineVertex quad[4] = { V(0, 0, 0.5f, 0, 0), V(8, 0, 0.5f, 1, 0), V(8, 2, 0.5f, 1, 1), V(0, 2, 0.5f, 0, 1) };
    FillPolygonTexturedZ(target, quad, 4, texture);
    EXPECT_EQ(Row(0), "11122277........");
    // Where texel 0 was sampled the red behind shows and its depth stays.
    const auto farDepth = static_cast<std::int32_t>(static_cast<double>(0.9f) * 2147483648.0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Depth(x, 0), Row(0)[static_cast<std::size_t>(x)] == '7' ? farDepth : 0x40000000) << x;
    // The vertices were rescaled in place to texel and depth units.
    EXPECT_FLOAT_EQ(quad[1].tu, 3 * 65536.0f);
    EXPECT_FLOAT_EQ(quad[2].tv, 65536.0f);
    EXPECT_FLOAT_EQ(quad[0].z, 0.5f * 2147483648.0f);
}

TEST_F(SmallTarget, TexturesThatCannotBeDrawnAreRefused)
{
    std::vector<std::uint8_t> tall(4 * (kTextureRowTableSize + 1), 5);
    struct Case {
        const char* name;
        TextureImage texture;
    };
    const Case cases[] = {
        { "taller than the row table", { tall.data(), 4, 4, kTextureRowTableSize + 1 } },
        { "no pixels", { nullptr, 4, 4, 4 } },
        { "zero width", { tall.data(), 4, 0, 4 } },
        { "zero height", { tall.data(), 4, 4, 0 } },
        { "rows shorter than the width", { tall.data(), 2, 4, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineVertex quad[4] = { V(0, 0, 0.5f, 0, 0), V(8, 0, 0.5f, 1, 0), V(8, 8, 0.5f, 1, 1), V(0, 8, 0.5f, 0, 1) };
        FillPolygonTexturedZ(target, quad, 4, c.texture);
        EXPECT_EQ(Row(4), "................");
    }
    // A texture of exactly the row table's height is drawn.
    PipelineVertex quad[4] = { V(0, 0, 0.5f, 0, 0), V(8, 0, 0.5f, 1, 0), V(8, 8, 0.5f, 1, 1), V(0, 8, 0.5f, 0, 1) };
    FillPolygonTexturedZ(target, quad, 4, { tall.data(), 4, 4, kTextureRowTableSize });
    EXPECT_EQ(Row(4), "55555555........");
}

TEST_F(SmallTarget, PolygonsOverTheEdgesStayInside)
{
    // Unclipped input reaching past every side of the target is cut at the target's edges.
    std::vector<std::uint8_t> guarded((kWidth + 2) * (kHeight + 2), 0);
    const RasterTarget inner { guarded.data() + kWidth + 2 + 1, kWidth + 2, kWidth, kHeight };
    const PipelineVertex big[4] = { V(-50, -50), V(80, -50), V(80, 80), V(-50, 80) };
    FillPolygonFlatZ(inner, big, 4);
    FillPolygonFlat(inner, big, 4);
    for (int y = 0; y < kHeight + 2; ++y)
        for (int x = 0; x < kWidth + 2; ++x) {
            const bool border = x == 0 || y == 0 || x == kWidth + 1 || y == kHeight + 1;
            EXPECT_EQ(guarded[static_cast<std::size_t>(y * (kWidth + 2) + x)], border ? 0 : kRedIndex) << x << "," << y;
        }
}

TEST(SoftwareDepthBuffer, ClearWritesWholeBlocksInsideTheBuffer)
{
    DepthBuffer.fill(1);
    std::uint8_t pixel = 0;
    ClearSoftwareBuffer({ &pixel, 17, 17, 1 });
    EXPECT_EQ(DepthBuffer[16], kDepthEmpty);
    EXPECT_EQ(DepthBuffer[31], kDepthEmpty); // the block of the 17th entry is cleared whole
    EXPECT_EQ(DepthBuffer[32], 1);

    DepthBuffer.fill(1);
    ClearSoftwareBuffer({ &pixel, 640, 640, 480 });
    EXPECT_EQ(DepthBuffer[640 * 480 - 1], kDepthEmpty);
    // A screen larger than the buffer clears the buffer, not past it, and is never drawn into.
    ClearSoftwareBuffer({ &pixel, 1024, 1024, 768 });
    std::vector<std::uint8_t> large(1024 * 768, 0);
    const PipelineVertex triangle[3] = { PipelineVertex { 0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0 },
        PipelineVertex { 100, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0 },
        PipelineVertex { 0, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0 } };
    FillPolygonFlat({ large.data(), 1024, 1024, 768 }, triangle, 3);
    EXPECT_EQ(large[1025], 0);
}

TEST(NearestColour, PicksTheNearestEntryButNeverZero)
{
    platform::Palette palette;
    palette.entries[0] = { 248, 0, 0, 0 }; // matches pure red exactly, but entry 0 is never chosen
    palette.entries[1] = { 0, 0, 0, 0 };
    palette.entries[2] = { 200, 10, 10, 0 };
    palette.entries[3] = { 200, 10, 10, 0 }; // same as 2: the lower index wins
    palette.entries[4] = { 0, 252, 0, 0 };
    palette.entries[5] = { 0, 0, 248, 0 };
    for (std::size_t i = 6; i < 256; ++i)
        palette.entries[i] = { 100, 100, 100, 0 };
    struct Case {
        std::uint16_t colour;
        std::uint8_t expected;
    };
    const Case cases[] = {
        { 0xF800, 2 }, // red 248
        { 0x07E0, 4 }, // green 252
        { 0x001F, 5 }, // blue 31 x 8 = 248
        { 0x0000, 1 }, { 0x6B2C, 6 }, // grey near 104, 100, 96
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(FindNearestPaletteIndex(c.colour, &palette), c.expected);
    }
    EXPECT_EQ(FindNearestPaletteIndex(0xF800, nullptr), 0);
    EXPECT_EQ(ToRgb565(0xFFF8FCF8), 0xFFFF);
    EXPECT_EQ(ToRgb565(0x00FF0000), 0xF800);
    EXPECT_EQ(ToRgb565(0x0000FF00), 0x07E0);
    EXPECT_EQ(ToRgb565(0x000000FF), 0x001F);
}

} // namespace
} // namespace engine
