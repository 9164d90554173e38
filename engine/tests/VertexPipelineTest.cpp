/*
 * Checks the steps of a vertex on its way to the screen: transforming points and normals by a
 * matrix, clipping triangles at the near plane z = 0, and dividing by w to get pixel positions. Up
 * to that divide a vertex carries its clip-space w in the rhw field, where ProjectToScreen reads
 * it and then writes its own result. The clipper works in buffers supplied by the caller and
 * updates their counts, so the tests check counts as well as contents.
 */
#include "engine/render/VertexPipeline.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

PipelineVertex ClipVertex(float x, float y, float z, float w = 1.0f)
{
    PipelineVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.rhw = w;
    return v;
}

// A triangle list clipped with room to spare.
struct Clipped {
    std::vector<PipelineVertex> vertices;
    std::vector<std::uint16_t> indices;
};

Clipped ClipTriangles(std::vector<PipelineVertex> vertices, std::vector<std::uint16_t> indices)
{
    const std::size_t count = vertices.size();
    // A clipped triangle can add two vertices: three indices give 2 x (1 + 1) = 4 spare places,
    // two more than needed. The resize has to come before data() is taken, since growing may move
    // the vertices.
    vertices.resize(count + 2 * (indices.size() / 3 + 1));
    // A triangle can become two, so the indices may double; the 3 on top are spare.
    std::vector<std::uint16_t> out(indices.size() * 2 + 3);
    ClipBuffers buffers { vertices.data(), count, vertices.size(), indices.data(), indices.size(), out.data(),
        out.size() };
    ClipTrianglesNearPlane(buffers);
    // The clipper leaves the used sizes in buffers, and cutting both vectors to them drops the
    // unused room.
    vertices.resize(buffers.vertexCount);
    out.resize(buffers.indexCount);
    return { vertices, out };
}

// Twice the signed area of a screen-space triangle, for the winding.
float Winding(const PipelineVertex& a, const PipelineVertex& b, const PipelineVertex& c)
{
    // The sign tells the two windings apart; (0, 0), (4, 0), (0, 4) gives 4 x 4 - 0 x 0 = 16.
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

TEST(NearPlaneClip, CornersBehindTheEye)
{
    struct Case {
        const char* name;
        std::array<float, 3> z;
        std::size_t indices;
        std::size_t newVertices;
    };
    // With one corner behind, the part in front has four corners, two kept and two new ones on the
    // cut edges, hence two triangles. With two behind, one kept corner and two new ones make a
    // single triangle.
    const Case cases[] = {
        { "all in front", { 1, 2, 3 }, 3, 0 },
        { "z = 0 counts as in front", { 0, 0, 1 }, 3, 0 },
        { "one behind: two triangles", { -1, 1, 1 }, 6, 2 },
        { "one behind in the middle", { 1, -1, 1 }, 6, 2 },
        { "two behind: one triangle", { -1, -1, 1 }, 3, 2 },
        { "all behind", { -1, -1, -1 }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PipelineVertex> in
            = { ClipVertex(0, 0, c.z[0]), ClipVertex(4, 0, c.z[1]), ClipVertex(0, 4, c.z[2]) };
        const Clipped out = ClipTriangles(in, { 0, 1, 2 });
        ASSERT_EQ(out.indices.size(), c.indices);
        // The original vertices stay in the array even when they are clipped away, so new ones
        // count on top of the 3.
        EXPECT_EQ(out.vertices.size(), 3 + c.newVertices);
        const float winding = Winding(in[0], in[1], in[2]);
        for (std::size_t t = 0; t < out.indices.size(); t += 3) {
            const PipelineVertex& a = out.vertices[out.indices[t]];
            const PipelineVertex& b = out.vertices[out.indices[t + 1]];
            const PipelineVertex& d = out.vertices[out.indices[t + 2]];
            for (const PipelineVertex* v : { &a, &b, &d })
                EXPECT_GE(v->z, 0.0f);
            // The product is positive when both windings have the same sign, so culling treats the
            // pieces like the triangle they came from. A piece without area gives zero and fails
            // too.
            EXPECT_GT(Winding(a, b, d) * winding, 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(NearPlaneClip, ShortAndBadLists)
{
    EXPECT_TRUE(ClipTriangles({ ClipVertex(0, 0, 1), ClipVertex(1, 0, 1) }, { 0, 1 }).indices.empty());
    // A trailing incomplete triangle and a triangle naming a vertex that does not exist are dropped.
    const Clipped out
        = ClipTriangles({ ClipVertex(0, 0, 1), ClipVertex(1, 0, 1), ClipVertex(0, 1, 1) }, { 0, 1, 2, 0, 1, 9, 2, 1 });
    EXPECT_EQ(out.indices, (std::vector<std::uint16_t> { 0, 1, 2 }));

    // No room for the new vertices: the triangle is dropped, nothing is written past the buffers.
    std::array<PipelineVertex, 3> vertices = { ClipVertex(0, 0, -1), ClipVertex(1, 0, 1), ClipVertex(0, 1, 1) };
    const std::uint16_t indices[3] = { 0, 1, 2 };
    std::uint16_t outIndices[6];
    // The capacity equals the count of 3, so the two vertices this triangle needs do not fit,
    // while the index room of 6 would be enough.
    ClipBuffers buffers { vertices.data(), 3, vertices.size(), indices, 3, outIndices, 6 };
    ClipTrianglesNearPlane(buffers);
    EXPECT_EQ(buffers.indexCount, 0u);
    EXPECT_EQ(buffers.vertexCount, 3u);
}

TEST(NearPlaneClip, EdgeCrossing)
{
    PipelineVertex a = ClipVertex(0, 0, -1, 2);
    PipelineVertex b = ClipVertex(8, 4, 3, 6);
    a.colour = 0xFF10C8FF;
    b.colour = 0x01306400;
    a.specular = 0x00000040;
    b.specular = 0x00000080;
    a.tu = 0;
    b.tu = 1;
    PipelineVertex out;
    // z runs from -1 to 3 and so reaches 0 at t = 1 / 4. The other fields are blended by the same
    // t: x is 8 / 4 = 2, w is 2 + 4 / 4 = 3 and specular is 64 + 64 / 4 = 80, or 0x50.
    ClipEdge(out, a, b);
    EXPECT_FLOAT_EQ(out.x, 2);
    EXPECT_FLOAT_EQ(out.y, 1);
    // Compared exactly, because a tiny negative z from rounding would put the new vertex behind
    // the plane again.
    EXPECT_EQ(out.z, 0.0f);
    EXPECT_FLOAT_EQ(out.rhw, 3);
    EXPECT_FLOAT_EQ(out.tu, 0.25f);
    // 200 -> 100 gives 175; 16 -> 48 gives 24; 255 -> 1 gives 191.5 and 255 -> 0 191.25, truncated.
    EXPECT_EQ(out.colour, 0xBF18AFBFu);
    EXPECT_EQ(out.specular, 0x00000050u);
    // Crossings outside the edge give a copy of one end.
    ClipEdge(out, ClipVertex(1, 1, 1), ClipVertex(2, 2, 3));
    // From z = 1 to 3 the crossing would be at t = -0.5, before the edge, so the first end is
    // copied. In the next call, from -3 to -1, it would be at 1.5, so the second end is.
    EXPECT_EQ(out.x, 1);
    ClipEdge(out, ClipVertex(1, 1, -3), ClipVertex(2, 2, -1));
    EXPECT_EQ(out.x, 2);
}

TEST(ProjectToScreen, DivideAndMap)
{
    struct Case {
        const char* name;
        PipelineVertex in;
        std::array<float, 4> out;
    };
    // The last value expected fits 1 / (1 + z / w): the right edge has z / w = 0.5 and gives 1 /
    // 1.5. At z / w = -1 that would divide by zero, and 1 is expected instead, as for w = 0.
    const Case cases[] = {
        { "w = 0", ClipVertex(3, 4, 5, 0), { 0, 0, 0, 1 } },
        { "centre", ClipVertex(0, 0, 0, 1), { 320, 240, 0, 1 } },
        { "right edge", ClipVertex(2, 0, 1, 2), { 640, 240, 0.5f, 1 / 1.5f } },
        // The vertical scale is the half width: y = 240 - 0.5 x 320.
        { "up", ClipVertex(0, 1, 0, 2), { 320, 80, 0, 1 } },
        { "z/w = -1", ClipVertex(0, 0, -2, 2), { 320, 240, -1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineVertex v = c.in;
        ProjectToScreen(1, &v, 640, 480);
        EXPECT_FLOAT_EQ(v.x, c.out[0]);
        EXPECT_FLOAT_EQ(v.y, c.out[1]);
        EXPECT_FLOAT_EQ(v.z, c.out[2]);
        EXPECT_FLOAT_EQ(v.rhw, c.out[3]);
    }
}

TEST(VertexTransforms, PointsVectorsAndNormals)
{
    Matrix m = Matrix::Identity();
    m[0] = { 0, 1, 0, 0 };
    m[1] = { -1, 0, 0, 0 }; // a quarter turn about z
    m[3] = { 10, 20, 30, 1 };
    const Vector4 source[1] = { { 1, 2, 3, 1 } };
    Vector4 vectors[1];
    // With points as row vectors, x = 2 x -1 + 10 = 8, y = 1 x 1 + 20 = 21 and z = 3 + 30 = 33.
    TransformVectors4(m, 1, source, vectors);
    EXPECT_EQ(vectors[0].x, 8);
    EXPECT_EQ(vectors[0].y, 21);
    EXPECT_EQ(vectors[0].z, 33);
    EXPECT_EQ(vectors[0].w, 1);

    PipelineVertex points[1];
    // Starts at 0, so the 1 checked below must have been written; the colour, in turn, must
    // survive the call.
    points[0].rhw = 0;
    points[0].colour = 0x12345678;
    const Vector4 noW[1] = { { 1, 2, 3, 0 } }; // w is not read
    TransformPoints(m, 1, noW, points);
    EXPECT_EQ(points[0].x, 8);
    EXPECT_EQ(points[0].rhw, 1);
    EXPECT_EQ(points[0].colour, 0x12345678u);

    const Vector4 normals[1] = { { 3, 0, 0, 7 } };
    Vector4 rotated[1] = { { 9, 9, 9, 9 } };
    // The turn takes x to y, the length of 3 becomes 1, and w comes out as 0 in spite of the 7 in
    // the source.
    RotateNormals(m, 1, normals, rotated, true);
    EXPECT_FLOAT_EQ(rotated[0].x, 0);
    EXPECT_FLOAT_EQ(rotated[0].y, 1);
    EXPECT_FLOAT_EQ(rotated[0].w, 0);

    // A pure translation rotates nothing: the destination is not touched.
    Matrix translation = Matrix::Identity();
    translation[3] = { 5, 6, 7, 1 };
    Vector4 untouched[1] = { { 9, 9, 9, 9 } };
    RotateNormals(translation, 1, normals, untouched, true);
    // A caller must not count on the destination being filled: here it keeps its old 9.
    EXPECT_EQ(untouched[0].x, 9);
    // A zero normal stays zero rather than dividing by zero.
    const Vector4 zero[1] = { { 0, 0, 0, 0 } };
    RotateNormals(m, 1, zero, rotated, true);
    EXPECT_EQ(rotated[0].x, 0);
    // The earlier call left 1 in y, so this 0 proves that the zero normal was written.
    EXPECT_EQ(rotated[0].y, 0);
}

} // namespace
} // namespace engine
