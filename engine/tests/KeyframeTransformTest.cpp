/*
 * Checks how a keyframed node turns its keys into a local matrix and how its record survives a
 * file. In evaluation, the driver supplies a frame, ResetLinks picks the keys for it and writes
 * node.local, and the test pushes a point through that matrix. The record test saves a node,
 * checks the byte count, loads it back, then damages the type tag to see the load refused.
 */
#include "engine/model/KeyframeTransform.h"

#include "engine/core/BinaryFile.h"
#include "engine/tests/ModelFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// Lets a test choose the frame directly, with no animation running.
struct FixedFrame : KeyframeDriver {
    float frame = 0.0f;
    float CurrentFrame() const override { return frame; }
};

// Multiplies a row vector by the matrix, so translation sits in row 3 and takes effect through
// v[3] = 1.
std::array<float, 4> Apply(const Matrix& m, std::array<float, 4> v)
{
    std::array<float, 4> out {};
    for (int c = 0; c < 4; ++c)
        out[c] = v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c] + v[3] * m[3][c];
    return out;
}

TEST(KeyframeTransformTest, RotationKeysBecomeMatricesForRowVectors)
{
    // Sine and cosine of 45 degrees: a quaternion holds half the angle, so h in both y and w makes
    // a quarter turn. Keys list the frame first, then x, y, z, w.
    const float h = std::sqrt(0.5f);
    struct Case {
        KeyframeTransform::RotationKey key;
        std::array<float, 4> in;
        std::array<float, 4> out;
    };
    const std::vector<Case> cases = {
        { { 0, 0, 0, 0, 1 }, { 1, 2, 3, 1 }, { 1, 2, 3, 1 } },
        // A quarter turn about y: rows (0, 0, 1), (0, 1, 0), (-1, 0, 0).
        { { 0, 0, h, 0, h }, { 1, 0, 0, 1 }, { 0, 0, 1, 1 } },
        { { 0, 0, h, 0, h }, { 0, 0, 1, 1 }, { -1, 0, 0, 1 } },
        // A half turn about z.
        { { 0, 0, 0, 1, 0 }, { 1, 0, 0, 1 }, { -1, 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        const auto out = Apply(KeyframeTransform::RotationFromKey(c.key), c.in);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(out[i], c.out[i], 1e-5f);
    }
}

class KeyframeEvaluation : public testing::Test {
protected:
    // Keys sit at frames 0, 1 and 2, with a constant scale of 2, no rotation, and x positions 1, 2
    // and 3.
    KeyframeEvaluation()
    {
        node.AllocRotationKeys(3);
        node.AllocScaleKeys(3);
        node.AllocPositionKeys(3);
        for (std::uint32_t i = 0; i < 3; ++i) {
            node.rotationKeys[i] = { static_cast<float>(i), 0, 0, 0, 1 };
            node.scaleKeys[i] = { static_cast<float>(i), 2, 2, 2 };
            node.positionKeys[i] = { static_cast<float>(i), static_cast<float>(i + 1), 0, 0, 0 };
        }
        node.SetDriver(&driver);
    }
    // The frame must be set before ResetLinks, which evaluates the node; the result is where x = 1
    // lands.
    float XAt(float frame)
    {
        driver.frame = frame;
        node.ResetLinks(0);
        return Apply(node.local, { 1, 0, 0, 1 })[0];
    }
    FixedFrame driver;
    KeyframeTransform node { "Node" };
};

TEST_F(KeyframeEvaluation, ScaleThenRotationThenTranslationAtTheTruncatedFrame)
{
    // Scale 2, no rotation, position (k + 1, 0, 0): (1, 0, 0) goes to 2 + k + 1.
    EXPECT_FLOAT_EQ(XAt(0.0f), 3.0f);
    // Frame 1.9 uses key 1: 2 + 2 = 4. Rounding would give 5, and blending the keys 4.9.
    EXPECT_FLOAT_EQ(XAt(1.9f), 4.0f);
    // Beyond the last key (and below the first) the end keys hold.
    EXPECT_FLOAT_EQ(XAt(2.0f), 5.0f);
    EXPECT_FLOAT_EQ(XAt(250.0f), 5.0f);
    EXPECT_FLOAT_EQ(XAt(-3.0f), 3.0f);
}

TEST_F(KeyframeEvaluation, WithoutKeysTheBaseMatrixAndWithoutDriverNothing)
{
    // Losing one track is enough to fall back to the base matrix, even though rotation and
    // position keys remain: 1 + 7 = 8.
    node.AllocScaleKeys(0);
    node.matrix[3][0] = 7.0f;
    EXPECT_FLOAT_EQ(XAt(1.0f), 8.0f);
    node.SetDriver(nullptr);
    // Identity differs from the base matrix, so a write by ResetLinks would show.
    node.local = Matrix::Identity();
    node.ResetLinks(0);
    EXPECT_EQ(node.local, Matrix::Identity());
}

class KeyframeRecordTest : public test::ModelFixture { };

TEST_F(KeyframeRecordTest, RecordRoundTripsWithItsSizeAndRefusesAWrongTag)
{
    KeyframeTransform node("Hip");
    node.SetMeshReference("Leg");
    node.length = 4.0f;
    node.matrix[3][2] = 9.0f;
    node.AllocRotationKeys(1);
    node.AllocScaleKeys(1);
    node.AllocPositionKeys(1);
    node.rotationKeys[0] = { 0, 0.5f, 0, 0, 0.5f };
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(env.folder.Prefix().c_str(), "node.bin", "Test"));
        node.Save(file);
        ASSERT_TRUE(file.Close());
    }
    const std::string bytes = env.folder.ReadAll("node.bin");
    // The last three terms are the key tracks: four bytes ahead of five floats for rotation and
    // position, and of four floats for scale.
    EXPECT_EQ(bytes.size(), 128u + 32 + 13 + 32 + 256 + 4 + 64 + (4 + 20) + (4 + 16) + (4 + 20));

    KeyframeTransform back;
    BinaryFile file;
    ASSERT_TRUE(file.Open(env.folder.Prefix().c_str(), "node.bin"));
    back.Load(file);
    EXPECT_FALSE(back.HasError());
    EXPECT_EQ(back.GetName(), "Hip");
    EXPECT_EQ(back.MeshReference(), "Leg");
    EXPECT_FLOAT_EQ(back.matrix[3][2], 9.0f);
    EXPECT_FLOAT_EQ(back.rotationKeys[0].x, 0.5f);
    EXPECT_EQ(back.positionKeys.size(), 1u);
    file.Close();

    std::string wrong = bytes;
    // The tag starts 32 + 13 = 45 bytes into the record. Changing its last letter alone shows that
    // the whole name is compared.
    wrong.replace(128 + 45, 17, "KeyframeTransforX");
    env.folder.Write("wrong.bin", wrong);
    KeyframeTransform refused;
    BinaryFile again;
    ASSERT_TRUE(again.Open(env.folder.Prefix().c_str(), "wrong.bin"));
    refused.Load(again);
    EXPECT_EQ(refused.GetError(), 0xE0070002u);
}

} // namespace
} // namespace engine
