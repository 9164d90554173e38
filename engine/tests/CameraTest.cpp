/*
 * Checks the camera's numbers, from its projection extents through its heading and rotation
 * matrices to the look-at matrix and the position found by Update. Matrices are laid out for row
 * vectors, with the translation in the fourth row. Update reads the view of the global
 * CurrentCamera and stores the position in the object it is called on, so the last test sets that
 * pointer and clears it again.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace engine {
namespace {

TEST(Camera, FreshProjectionExtents)
{
    Camera camera;
    EXPECT_NEAR(camera.top, 0.3153, 1e-4);
    EXPECT_FLOAT_EQ(camera.right, camera.top);
    EXPECT_FLOAT_EQ(camera.bottom, -camera.top);
    EXPECT_FLOAT_EQ(camera.left, -camera.top);
    camera.SetProjection(90, 2.0f, 3.0f, 100);
    // Half of 90 degrees has tangent 1, so top is the near distance 3 times 1, and right is that
    // times the aspect 2.
    EXPECT_NEAR(camera.top, 3.0, 1e-4);
    EXPECT_NEAR(camera.right, 6.0, 1e-3);
    EXPECT_EQ(camera.view, Matrix::Identity());
    EXPECT_TRUE(camera.IsKindOf(0x2109));
    EXPECT_TRUE(camera.IsKindOf(0x2107));
}

TEST(Camera, HeadingAsByteAngle)
{
    struct Case {
        float heading;
        std::uint8_t expected;
    };
    const float pi = std::numbers::pi_v<float>;
    // The byte is 192 less 128 for each pi of heading, wrapped at 256: minus pi / 2 gives 192 + 64
    // = 256, which is 0.
    const Case cases[] = { { 0.0f, 192 }, { pi / 2, 128 }, { pi, 64 }, { -pi / 2, 0 }, { pi / 4, 160 } };
    for (const Case& c : cases) {
        Camera camera;
        camera.AddHeading(c.heading);
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(camera.GetHeadingByte(), c.expected);
    }
}

TEST(Camera, RotationMatrixAxes)
{
    const float axes[][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 1, 0 }, { 0, 0, 0 } };
    for (const auto& axis : axes)
        EXPECT_EQ(Camera::RotationMatrix(0, axis[0], axis[1], axis[2]), Matrix::Identity());

    // A quarter turn about y sends x to -z, written for row vectors.
    const Matrix y = Camera::RotationMatrix(90, 0, 1, 0);
    EXPECT_NEAR(y[0][2], -1, 1e-5);
    EXPECT_NEAR(y[2][0], 1, 1e-5);
    // The general formula on an axis that needs normalising agrees with the unit-axis one.
    const Matrix general = Camera::RotationMatrix(30, 0, 0, 5);
    const Matrix unit = Camera::RotationMatrix(30, 0, 0, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(general[r][c], unit[r][c], 1e-6);

    Camera camera;
    camera.view[3] = { 1, 2, 3, 1 };
    const Matrix before = camera.view;
    camera.ComputeViewMatrix(0);
    EXPECT_EQ(camera.view, before);
}

TEST(Camera, LookAt)
{
    const Matrix m = BuildLookAtMatrix({ 0, 0, 100 }, { 0, 0, 0 }, { 0, 1, 0 });
    Matrix expected = Matrix::Identity();
    expected[3] = { 0, 0, -100, 1 };
    EXPECT_EQ(m, expected);

    // Looking down -x from (5, 0, 0): forward +x, right -z.
    const Matrix side = BuildLookAtMatrix({ 5, 0, 0 }, { 0, 0, 0 }, { 0, 1, 0 });
    EXPECT_NEAR(side[0][2], 1, 1e-6);
    EXPECT_NEAR(side[2][0], -1, 1e-6);
    // The fourth row holds the eye measured along forward with its sign turned: -(5 * 1) = -5.
    EXPECT_NEAR(side[3][2], -5, 1e-6);

    // Eye on the target: nothing is divided by zero.
    const Matrix degenerate = BuildLookAtMatrix({ 1, 1, 1 }, { 1, 1, 1 }, { 0, 1, 0 });
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FALSE(std::isnan(degenerate[r][c]));
    EXPECT_EQ(degenerate[0][2], 0);
}

TEST(Camera, UpdateReadsTheCurrentCamera)
{
    Camera global;
    global.view[0] = { 1, 0, 2, 0 };
    global.view[1] = { 3, 0, 4, 0 };
    global.view[2] = { 5, 0, 6, 0 };
    Camera camera;
    CurrentCamera = nullptr;
    camera.Update();
    EXPECT_EQ(camera.position, (std::array<float, 3> { 0, 0, 0 }));
    CurrentCamera = &global;
    camera.Update();
    // Each coordinate is the sum of the first and third entries of a row in the current camera's
    // view: 1 + 2, 3 + 4, 5 + 6.
    EXPECT_EQ(camera.position, (std::array<float, 3> { 3, 7, 11 }));
    // The local camera dies with this test, so the pointer must not outlive it.
    CurrentCamera = nullptr;
}

} // namespace
} // namespace engine
