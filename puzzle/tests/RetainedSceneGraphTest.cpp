/*
 * Checks the scene building blocks by their numbers alone, with nothing drawn: every test builds
 * its own small objects, makes a few calls and compares the results with expected values. Frames
 * are judged by sending points through a child's world transform, and by the order in which
 * callbacks run. The animation test goes from a plain key lookup to an animation that writes into
 * a frame. Both mesh builder tests load the same quad from bytes made in memory, and the builder's
 * transforms add up on that loaded model, so the order of the calls matters.
 */
#include "puzzle/retained/Frame.h"
#include "puzzle/retained/Geometry.h"
#include "puzzle/retained/KeyframeAnimation.h"
#include "puzzle/retained/MeshBuilder.h"
#include "puzzle/retained/Texture.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

namespace puzzle::rm {
namespace {

// Compares component by component, so a failure names the axis that is off. The default tolerance
// leaves room for float rounding in rotations and square roots.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RetainedFrameTest, PositionsAndOrientationsCompose)
{
    Frame root;
    Frame& parent = root.AddChild();
    parent.SetPosition(nullptr, { 10, 0, 0 });
    ASSERT_TRUE(parent.SetOrientation(nullptr, { 1, 0, 0 }, { 0, 1, 0 })); // z turned onto +x
    Frame& child = parent.AddChild();
    child.SetPosition(nullptr, { 0, 0, 2 }); // two along the parent's z, which is the root's x
    // Transforming the origin gives the child's place in the world: the parent's offset of 10 on x
    // plus the child's 2, turned from z onto x, makes 12.
    ExpectNear(TransformPoint({}, child.WorldTransform()), { 12, 0, 0 });

    // Placed relative to the root instead, the child lands there whatever its parent does.
    child.SetPosition(&root, { 1, 2, 3 });
    ExpectNear(TransformPoint({}, child.WorldTransform()), { 1, 2, 3 });

    // A direction needs an up vector that isn't parallel to it, or no sideways axis can be
    // derived. Here up is just twice the direction, and the length makes no difference.
    EXPECT_FALSE(child.SetOrientation(nullptr, { 0, 1, 0 }, { 0, 2, 0 })) << "direction along up";
    EXPECT_FALSE(child.SetOrientation(nullptr, { 0, 0, 0 }, { 0, 1, 0 })) << "no direction";
}

TEST(RetainedFrameTest, MoveRunsCallbacksBeforeAndAfterTheChildren)
{
    Frame root;
    Frame& child = root.AddChild();
    std::vector<std::string> order;
    // The callback that runs last is registered first, so the expected order can't come about
    // merely from the order of registration.
    root.AddMoveCallback([&](Frame&, float) { order.push_back("root after"); }, CallbackOrder::AfterChildren);
    // Writes the step into the text, which shows that the value given to Move reaches the
    // callback: 1.0f becomes "root before 1".
    root.AddMoveCallback([&](Frame&, float d) { order.push_back("root before " + std::to_string(int(d))); },
        CallbackOrder::BeforeChildren);
    child.AddMoveCallback([&](Frame&, float) { order.push_back("child"); }, CallbackOrder::BeforeChildren);
    root.Move(1.0f);
    EXPECT_EQ(order, (std::vector<std::string> { "root before 1", "child", "root after" }));
}

TEST(RetainedAnimationTest, KeysInterpolateLinearlyAndHoldOrLoopPastTheEnd)
{
    const std::vector<AnimationKey> keys = { { 0, { 0, 0, 0 } }, { 1, { 10, 0, 0 } }, { 3, { 10, 20, 0 } } };
    struct Case {
        float time;
        bool closed;
        Vector3 expected;
    };
    // Times outside the keys separate the two modes. Open, -1 holds the first key and 7 the last.
    // Closed, time wraps by the last key's time, 3: 3.5 becomes 0.5, halfway to x = 10, which
    // gives 5, and 5 becomes 2. Keys are unevenly spaced, so time 2 lies halfway between the keys
    // at 1 and 3 and gives y = 10.
    const Case cases[] = {
        { -1, false, { 0, 0, 0 } },
        { 0, false, { 0, 0, 0 } },
        { 0.25f, false, { 2.5f, 0, 0 } },
        { 1, false, { 10, 0, 0 } },
        { 2, false, { 10, 10, 0 } },
        { 3, false, { 10, 20, 0 } },
        { 7, false, { 10, 20, 0 } },
        { 3.5f, true, { 5, 0, 0 } },
        { 5, true, { 10, 10, 0 } },
    };
    for (const Case& c : cases)
        ExpectNear(KeyframeAnimation::ValueAt(keys, c.time, c.closed), c.expected);

    Frame root;
    Frame& frame = root.AddChild();
    KeyframeAnimation animation;
    animation.SetOptions(kAnimationOpen | kAnimationLinearPosition);
    animation.AddPositionKey({ 1, { 4, 0, 0 } });
    animation.AddPositionKey({ 0, { 2, 0, 0 } }); // keys are kept in time order
    animation.AddScaleKey({ 0, { 1, 1, 1 } });
    animation.AddScaleKey({ 1, { 3, 1, 1 } });
    animation.SetFrame(&frame);
    // Sets the position and the scale in the frame together. At 0.5 the position lies midway
    // between 2 and 4, which is 3, and the scale midway between 1 and 3, which is 2. Had the
    // position keys stayed in the order they were added, the lookup would have started from the
    // later one.
    animation.SetTime(0.5f);
    ExpectNear(frame.Position(), { 3, 0, 0 });
    ExpectNear(frame.Scale(), { 2, 1, 1 });
}

std::vector<std::uint8_t> QuadFile()
{
    // The smallest binary X mesh: one quad; written here token by token.
    std::vector<std::uint8_t> b = { 'x', 'o', 'f', ' ', '0', '3', '0', '3', 'b', 'i', 'n', ' ', '0', '0', '3', '2' };
    // Both helpers write the low byte first by shifting, so the bytes come out the same whatever
    // the byte order of the machine.
    const auto word16 = [&](std::uint16_t v) { b.insert(b.end(), { std::uint8_t(v), std::uint8_t(v >> 8) }); };
    const auto word32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    // A name token: its kind, the length of the text, then the text with no terminator.
    word16(1);
    word32(4);
    b.insert(b.end(), { 'M', 'e', 's', 'h' });
    word16(10);
    // An integer list holding one value, the vertex count 4. The count in front of the list is the
    // number of items, not of bytes.
    word16(6);
    word32(1);
    word32(4);
    const float positions[] = { 0, 0, 0, 2, 0, 0, 2, 4, 0, 0, 4, 6 };
    word16(7);
    word32(12);
    for (float f : positions) {
        // Copies the float's bits into an integer so that word32 can write them. A plain
        // conversion would change the value.
        std::uint32_t raw;
        std::memcpy(&raw, &f, 4);
        word32(raw);
    }
    word16(6);
    word32(6);
    // One face with 4 corners, then the corner indices 0 to 3.
    for (std::uint32_t v : { 1u, 4u, 0u, 1u, 2u, 3u })
        word32(v);
    word16(11);
    return b;
}

TEST(RetainedMeshBuilderTest, ScalesBoxesMovesAndFansPolygonsIntoTriangles)
{
    MeshBuilder builder;
    ASSERT_TRUE(builder.Load(QuadFile()));
    builder.Scale({ 0.5f, 0.5f, 0.5f });
    // The box is taken before the move, so it shows the scaling alone: the largest coordinates 2,
    // 4 and 6 become 1, 2 and 3.
    const auto [lo, hi] = builder.Box();
    ExpectNear(lo, { 0, 0, 0 });
    ExpectNear(hi, { 1, 2, 3 });
    builder.Translate({ -1, 0, 0 });
    builder.SetQuality(kQualityFlat);
    const auto mesh = builder.CreateMesh();
    EXPECT_EQ(mesh->GetShading(), Shading::Flat);
    ASSERT_EQ(mesh->Groups().size(), 1u);
    const MeshGroup& group = mesh->Groups()[0];
    // The quad is cut into a fan around its first corner: 0,1,2 and then 0,2,3. The winding of the
    // face carries over to both triangles.
    EXPECT_EQ(group.faces, (std::vector<std::uint16_t> { 0, 1, 2, 0, 2, 3 }));
    // Vertex 2 starts at (2, 4, 0), is halved to (1, 2, 0) and then moved by -1 on x to (0, 2, 0).
    ExpectNear(group.vertices[2].position, { 0, 2, 0 });
    // Without normals in the file, each face takes its own.
    ExpectNear(group.vertices[0].normal, Normalised(Cross(Vector3 { 1, 0, 0 }, Vector3 { 1, 2, 0 })));

    EXPECT_FALSE(builder.Load({})) << "nothing to load";
    EXPECT_EQ(builder.VertexCount(), 4u) << "a failed load leaves the model";
}

TEST(RetainedMeshBuilderTest, SphericalWrapMapsAnglesToTextureCoordinates)
{
    MeshBuilder builder;
    ASSERT_TRUE(builder.Load(QuadFile()));
    builder.Translate({ -1, -2, -3 }); // vertices at (-1,-2,-3), (3,-2,-3), (3,6,-3), (-1,6,9)
    builder.ApplySphericalWrap({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 }, { 0.5f, 0.25f }, { 2, -1 });
    const auto& model = builder.Model();
    for (std::size_t i = 0; i < model.positions.size(); ++i) {
        // The first vertex, (-1, -2, -3), has u of about 0.051 and v of about 0.680. Scaled by (2,
        // -1) and shifted by (0.5, 0.25) that becomes about (0.602, -0.430), so coordinates may
        // leave the range 0 to 1. The formula fits only the axes passed above: z forward, y up and
        // the centre at the origin.
        const Vector3 p = model.positions[i];
        const float r = std::sqrt(Dot(p, p));
        const float u = float(std::atan2(p.x, p.z) / (2 * std::numbers::pi) + 0.5);
        const float v = float(std::acos(p.y / r) / std::numbers::pi);
        EXPECT_NEAR(model.uvs[i].first, 0.5f + 2 * u, 1e-5f) << i;
        EXPECT_NEAR(model.uvs[i].second, 0.25f - v, 1e-5f) << i;
    }
}

TEST(RetainedTextureTest, MipMapsHalveToOneTexelAndAverage)
{
    platform::DecodedImage bitmap;
    bitmap.width = 4;
    bitmap.height = 2;
    bitmap.bitsPerPixel = 24;
    bitmap.pixels = { 0xF80000, 0xF80000, 0x0000F8, 0x000000, 0xF80000, 0xF80000, 0x0000F8, 0x000000 };
    const auto texture = Texture::FromBitmap(bitmap);
    ASSERT_TRUE(texture);
    texture->GenerateMipMap();
    // 4 x 2 halves to 2 x 1 and then to 1 x 1. A side that has reached 1 stays there while the
    // other goes on shrinking.
    ASSERT_EQ(texture->LevelCount(), 3u);
    EXPECT_EQ(texture->Level(1)->Width(), 2u);
    EXPECT_EQ(texture->Level(1)->Height(), 1u);
    EXPECT_EQ(texture->Level(2)->Width(), 1u);
    // Joins the two bytes of a 16-bit texel, low byte first. It indexes from the start of the
    // level, so x picks a texel in the top row.
    const auto texel = [&](std::size_t level, int x) {
        const auto& pixels = texture->Level(level)->Pixels();
        return std::uint16_t(pixels[x * 2] | pixels[x * 2 + 1] << 8);
    };
    EXPECT_EQ(texel(0, 0), 0xF800);
    EXPECT_EQ(texel(1, 0), 0xF800) << "four red texels";
    // Blue 31, 31, 0 and 0 average to 15.5, which is cut to 15, or 0x0F.
    EXPECT_EQ(texel(1, 1), 0x000F) << "two blue and two black: half blue";
    EXPECT_EQ(texel(0, 3), 0) << "black stays the transparent key";

    bitmap.pixels[0] = 0x010101; // too dark for 16 bits, but not black
    // Dropping the low bits would turn this colour into 0, the transparent key, and punch a hole
    // in the picture. It has to become a dark colour other than 0 instead.
    EXPECT_NE(Texture::FromBitmap(bitmap)->Level(0)->Pixels()[0], 0);
    EXPECT_FALSE(Texture::FromBitmap(platform::DecodedImage {}));
}

} // namespace
} // namespace puzzle::rm
