/*
 * Clips triangles against a square reaching from 0 to 16 on both axes and checks how many vertices
 * come out and what they carry. Triangles wholly inside pass through, those wholly outside vanish,
 * and crossed edges get new vertices with interpolated values. ClipPolygonTextured interpolates
 * texture coordinates as well, which ClipPolygon does not. Clipping can add vertices, so output
 * arrays are sized by kMaxClipOutput rather than by the input count.
 */
#include "engine/render/PolygonClip.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

const ClipRect kRect { 0, 16, 16, 0 };

PipelineVertex At(float x, float y)
{
    PipelineVertex v;
    v.x = x;
    v.y = y;
    return v;
}

TEST(PolygonClip, WholeInsideOrOutside)
{
    struct Case {
        const char* name;
        std::array<PipelineVertex, 3> triangle;
        std::size_t expected;
    };
    // The left and top edges belong to the square, the right and bottom ones do not: x = 0 is
    // inside, x = 16 outside. A single NaN coordinate rejects the whole triangle, since NaN cannot
    // be ordered against an edge.
    const Case cases[] = {
        { "wholly left", { At(-5, 1), At(-1, 4), At(-3, 9) }, 0 },
        { "wholly below", { At(2, 16), At(9, 20), At(5, 30) }, 0 },
        { "on the right edge counts as outside", { At(16, 1), At(16, 5), At(20, 3) }, 0 },
        { "on the left and top edges counts as inside", { At(0, 0), At(8, 0), At(0, 8) }, 3 },
        { "inside", { At(1, 1), At(15.5f, 2), At(3, 15.9f) }, 3 },
        { "not a number", { At(1, 1), At(std::numeric_limits<float>::quiet_NaN(), 2), At(3, 15) }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<PipelineVertex, kMaxClipOutput> out;
        EXPECT_EQ(ClipPolygon(kRect, out.data(), c.triangle.data(), 3), c.expected);
        if (c.expected == 3) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(out[i].x, c.triangle[i].x);
        }
    }
}

TEST(PolygonClip, CrossingVerticesInterpolate)
{
    // A triangle sticking out of the left edge: its two edges through x = 0 get new vertices.
    PipelineVertex in[3] = { At(-4, 4), At(4, 0), At(4, 8) };
    in[0].colour = 0xFF00C8FF;
    // Halfway to the first colour, alpha is (0xFF + 0x01) / 2 = 0x80 and green is (200 + 100) / 2
    // = 150, or 0x96.
    in[1].colour = 0x01006400;
    in[2].colour = in[1].colour;
    in[0].specular = 0x80123456;
    in[1].specular = 0x00000000;
    in[2].specular = 0x00000000;
    in[0].z = 0.2f;
    in[1].z = 0.6f;
    in[2].z = 0.6f;
    in[0].tu = 0;
    in[1].tu = 1;
    in[2].tu = 1;
    std::array<PipelineVertex, kMaxClipOutput> out;
    const std::size_t count = ClipPolygonTextured(kRect, out.data(), in, 3);
    // The one outside corner is replaced by two crossing points, each 4 / 8 = 0.5 along its edge;
    // with the two kept corners that makes four.
    ASSERT_EQ(count, 4u);
    int onEdge = 0;
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_GE(out[i].x, 0.0f);
        if (out[i].x != 0.0f)
            continue;
        ++onEdge;
        // Halfway along each crossing edge.
        EXPECT_FLOAT_EQ(out[i].z, 0.4f);
        EXPECT_FLOAT_EQ(out[i].tu, 0.5f);
        EXPECT_EQ(out[i].colour, 0x8000967Fu); // each byte halfway, truncated (blue 127.5 -> 127)
        EXPECT_EQ(out[i].specular, 0x40000000u); // only the fog byte survives
    }
    EXPECT_EQ(onEdge, 2);

    // Without texture coordinates the clipper leaves them alone.
    ClipPolygon(kRect, out.data(), in, 3);
    for (std::size_t i = 0; i < 4; ++i) {
        if (out[i].x == 0.0f) {
            EXPECT_EQ(out[i].tu, 0.0f);
        }
    }
}

TEST(PolygonClip, TriangleOverEveryEdge)
{
    // All three corners lie outside, so each output vertex comes from cutting. Each of the four
    // sides adds at most one vertex to a convex shape, hence 3 + 4 = 7 at most.
    const PipelineVertex in[3] = { At(-10, -10), At(40, 8), At(8, 40) };
    std::array<PipelineVertex, kMaxClipOutput> out;
    const std::size_t count = ClipPolygon(kRect, out.data(), in, 3);
    ASSERT_GE(count, 3u);
    ASSERT_LE(count, 7u);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_GE(out[i].x, 0.0f);
        EXPECT_LE(out[i].x, 16.0f);
        EXPECT_GE(out[i].y, 0.0f);
        EXPECT_LE(out[i].y, 16.0f);
    }
}

} // namespace
} // namespace engine
