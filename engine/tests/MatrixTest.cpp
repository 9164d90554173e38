/*
 * Pins down the layout of Matrix: the translation sits in row 3, vectors multiply from the left,
 * and SetColumns takes its sixteen numbers column by column.
 */
#include "engine/render/Matrix.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Matrix, FrustumEntries)
{
    Matrix m;
    m.m[0][1] = 5; // every other entry becomes 0
    m.SetFrustum(-1, 1, -1, 1, 1, 500);
    Matrix expected;
    expected[0][0] = 1;
    expected[1][1] = 1;
    expected[2][2] = -501.0f / 499.0f;
    expected[2][3] = -1;
    expected[3][2] = -2.0f * 500.0f / 499.0f;
    EXPECT_EQ(m, expected);

    m.SetFrustum(-1, 3, -2, 2, 2, 10); // off-centre: the third row shifts x
    EXPECT_FLOAT_EQ(m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(m[1][1], 1.0f);
    // (3 + -1) / (3 - -1) = 2 / 4; the y range of -2 to 2 is centred, so its shift is 0.
    EXPECT_FLOAT_EQ(m[2][0], 0.5f);
    EXPECT_FLOAT_EQ(m[2][1], 0.0f);
}

TEST(Matrix, MultiplyAppliesTheArgumentFirst)
{
    Matrix translate = Matrix::Identity();
    translate[3] = { 10, 0, 0, 1 };
    Matrix scale = Matrix::Identity();
    scale[0][0] = 2;
    Matrix out;
    // out = translate x scale: translate first, so the translation is scaled too.
    scale.Multiply(out, translate);
    EXPECT_FLOAT_EQ(out[3][0], 20.0f);
    // With the roles swapped the scale runs first, while the offset is still 0, so the 10 arrives
    // undoubled.
    translate.Multiply(out, scale);
    EXPECT_FLOAT_EQ(out[3][0], 10.0f);
}

TEST(Matrix, SetColumnsStoresRowByRow)
{
    const float values[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    Matrix m;
    m.SetColumns(values);
    EXPECT_EQ(m[0], (std::array<float, 4> { 1, 5, 9, 13 }));
    EXPECT_EQ(m[3], (std::array<float, 4> { 4, 8, 12, 16 }));
}

} // namespace
} // namespace engine
