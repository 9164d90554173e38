/*
 * Checks what a Scene sets up on construction and the state it keeps afterwards: its class ids,
 * its table of objects by id, its projection, camera and viewport matrices, and the flags taken
 * from the render mode. The object table and the graph's world are separate, and RemoveObject
 * clears an entry from both. The render mode lives in the global display options and reaches the
 * scene's flags through ApplyViewMode.
 */
#include "engine/render/Scene.h"

#include "engine/core/Number.h"
#include "engine/render/DisplayOptions.h"
#include "engine/testing/TestPlatform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Scene, AnswersItsOwnKind)
{
    Scene scene(640, 480);
    EXPECT_TRUE(scene.IsKindOf(0x2108));
    EXPECT_TRUE(scene.IsKindOf(0x2009));
    EXPECT_TRUE(scene.IsKindOf(0x2003));
    EXPECT_FALSE(scene.IsKindOf(0x2107));
    EXPECT_EQ(scene.GetClassId(), 0x2108);
    EXPECT_FALSE(scene.HandleEvent(nullptr));
}

TEST(Scene, ObjectTable)
{
    Scene scene(640, 480);
    Number first, second;
    scene.RegisterObjectId(&first, 7);
    scene.RegisterObjectId(&second, 7); // the first registration stays
    // Ids run from 0 to 4095, so this is the last slot; second holds only this one, as its claim
    // to 7 was refused.
    scene.RegisterObjectId(&second, 4095);
    scene.RegisterObjectId(&second, 4096); // past the table: ignored
    EXPECT_EQ(scene.GetObject(7), &first);
    EXPECT_EQ(scene.GetObject(4095), &second);
    EXPECT_EQ(scene.GetObject(4096), nullptr);

    // An object that leaves the world leaves the table: no lookup answers it afterwards.
    AnimateTransform root("ObjectRoot");
    scene.AddObject(&root);
    EXPECT_EQ(scene.graph.DynamicWorld().FirstChild(), &root);
    // The node leaves the world and second leaves the table; the entry for first is untouched.
    scene.RemoveObject(&root, &second);
    EXPECT_EQ(scene.graph.DynamicWorld().FirstChild(), nullptr);
    EXPECT_EQ(scene.GetObject(4095), nullptr);
    EXPECT_EQ(scene.GetObject(7), &first);
    scene.UnregisterObject(&first);
    EXPECT_EQ(scene.GetObject(7), nullptr);
    // The freed id can be taken again.
    scene.RegisterObjectId(&second, 7);
    EXPECT_EQ(scene.GetObject(7), &second);
}

TEST(Scene, ProjectionCameraAndViewportRows)
{
    Scene scene(640, 480);
    const Matrix& viewport = scene.viewportNode.matrix;
    // Half of 640x480 is used as both scale and offset: x from -1 to 1 becomes x * 320 + 320,
    // which is 0 to 640. Depth goes through z * 0.5 + 0.5, from 0 to 1.
    EXPECT_EQ(viewport[0], (std::array<float, 4> { 320, 0, 0, 0 }));
    EXPECT_EQ(viewport[1], (std::array<float, 4> { 0, 240, 0, 0 }));
    EXPECT_EQ(viewport[2], (std::array<float, 4> { 0, 0, 0.5f, 0 }));
    EXPECT_EQ(viewport[3], (std::array<float, 4> { 320, 240, 0.5f, 1 }));

    // The perspective of a 35-degree, square frustum from 1 to 500.
    const float t = std::tan(35.0f * Camera::kDegreesToRadians * 0.5f);
    Matrix perspective;
    scene.graph.Perspective()->GetMatrix(perspective);
    EXPECT_FLOAT_EQ(perspective[0][0], 1.0f / t);
    EXPECT_FLOAT_EQ(perspective[1][1], 1.0f / t);
    // With near 1 and far 500 this is -(500 + 1) / (500 - 1), and the next value is -2 * 500 * 1 /
    // (500 - 1).
    EXPECT_FLOAT_EQ(perspective[2][2], -501.0f / 499.0f);
    EXPECT_FLOAT_EQ(perspective[3][2], -1000.0f / 499.0f);
    EXPECT_EQ(perspective[2][3], -1.0f);
    // The camera looks from (0, 0, 100) at the origin.
    EXPECT_EQ(scene.graph.GetCamera(), &scene.camera);
    // The view matrix moves the world against the camera, so a position of 100 appears as -100.
    EXPECT_EQ(scene.camera.view[3], (std::array<float, 4> { 0, 0, -100, 1 }));
    EXPECT_EQ(scene.viewportNode.GetName(), "Viewport");
    EXPECT_EQ(scene.perspectiveNode.GetName(), "Perspective");
    EXPECT_EQ(scene.graph.DynamicWorld().GetName(), "DynamicWorld");
}

TEST(Scene, ViewModeFollowsTheRenderMode)
{
    struct Case {
        std::uint32_t renderMode;
        std::uint8_t light, transform, rasteriser;
    };
    const Case cases[]
        = { { kRenderHardware, 1, 1, 0 }, { kRenderRasteriser, 0, 0, 1 }, { kRenderEmulation, 1, 1, 0 } };
    // One scene serves the three cases, so the last one also shows that the rasteriser flag is
    // cleared again.
    Scene scene(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderMode);
        TheDisplayOptions.renderMode = c.renderMode;
        scene.ApplyViewMode();
        EXPECT_EQ(scene.lightFlag, c.light);
        EXPECT_EQ(scene.transformFlag, c.transform);
        EXPECT_EQ(scene.rasteriserFlag, c.rasteriser);
    }
    // The options are global and outlive this test, so the hardware mode is put back for those
    // that follow.
    TheDisplayOptions.renderMode = kRenderHardware;
}

} // namespace
} // namespace engine
