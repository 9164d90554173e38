/*
 * Checks what a chain of meshes becomes on the back buffer. Meshes are linked to a node, transform
 * nodes move their current vertices and hand the chain on to a head node, and TriangleOutput draws
 * that chain through the device. Because the vertices already lie in clip space, the points to
 * probe with DrawnAt follow from the numbers in each test. The back buffer is cleared before a
 * draw, so that a probe sees nothing drawn earlier. The test of Draw needs no device, since a
 * counting child records the call.
 */
#include "engine/render/TriangleOutput.h"

#include "engine/core/FrameClock.h"
#include "engine/model/AnimUVController.h"
#include "engine/model/AnimUVLibrary.h"
#include "engine/model/BRep.h"
#include "engine/model/KeyframeTransform.h"
#include "engine/render/GroupNode.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Scene.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/tests/ModelFixture.h"
#include "tests/support/BmpFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

// Meshes whose vertices lie in the device's clip space, so that what a chain draws shows on the
// back buffer.
class TriangleOutputTest : public test::ModelDeviceFixture {
protected:
    TriangleOutputTest()
    {
        red = TheMaterialLibrary().Add("Red");
        red->record.ambient = { 1, 0, 0, 1 };
        red->record.emissive = { 1, 0, 0, 1 };
        red->changed = true;
    }

    // A triangle around (cx, cy) in clip space, drawn both ways round so that culling keeps one.
    static void MakeTriangle(BRep& mesh, Material* material, float cx, float cy, std::uint32_t vertices = 3)
    {
        // Room comes before contents: vertices before their positions and the bounds, groups
        // before their indices. Just the first three vertices get positions and are indexed, so a
        // larger count adds size without adding triangles.
        mesh.AllocVertices(vertices);
        mesh.SourceVertices()[0] = { cx - 0.2f, cy - 0.2f, 0.5f, 1 };
        mesh.SourceVertices()[1] = { cx + 0.2f, cy - 0.2f, 0.5f, 1 };
        mesh.SourceVertices()[2] = { cx, cy + 0.2f, 0.5f, 1 };
        for (std::uint32_t i = 0; i < vertices; ++i)
            mesh.SourceNormals()[i] = { 0, 0, 1, 1 };
        mesh.CalcBounds();
        mesh.AllocGroups(1);
        mesh.AllocGroupIndices(0, 6);
        const std::uint16_t indices[6] = { 0, 1, 2, 0, 2, 1 };
        std::copy(indices, indices + 6, mesh.GroupIndices(0));
        mesh.SetMaterial(0, material);
        mesh.ResetLinks(0);
    }
    static void ClearBack() { ClearScreenViewport(TheScreen()); }

    Material* red = nullptr;
};

TEST(TriangleOutput, IsTheScenesOutputAndAGroupThatDrawsItsChildren)
{
    Scene scene(640, 480);
    EXPECT_EQ(scene.graph.Output(), &scene.triangleOutput);
    EXPECT_EQ(scene.triangleOutput.GetName(), "TriangleOutput");
    EXPECT_TRUE(scene.triangleOutput.IsKindOf(0x2104));
    EXPECT_TRUE(scene.triangleOutput.IsKindOf(0x2007));
    EXPECT_FALSE(scene.triangleOutput.IsKindOf(0x2102));
    EXPECT_EQ(scene.triangleOutput.GetClassId(), 0x2104u);
    // A stray value is put in first, so that the comparison proves GetMatrix writes the identity
    // and does not merely leave it.
    Matrix m;
    m[0][1] = 5;
    scene.triangleOutput.GetMatrix(m);
    EXPECT_EQ(m, Matrix::Identity());

    // Drawing goes down to the children with the context unchanged, and not at all when disabled.
    struct Counting : TransformNode {
        using TransformNode::TransformNode;
        // Keeps a copy of the current matrix, so that the test can look at it after Draw has
        // returned.
        void Draw(DrawContext& context) override
        {
            ++draws;
            seen = context.current;
        }
        int draws = 0;
        Matrix seen;
    } child("Child");
    scene.triangleOutput.AddChild(&child);
    DrawContext context;
    context.current[3][0] = 7;
    scene.triangleOutput.Draw(context);
    EXPECT_EQ(child.draws, 1);
    EXPECT_EQ(child.seen[3][0], 7.0f);
    scene.triangleOutput.SetEnabled(0);
    scene.triangleOutput.Draw(context);
    EXPECT_EQ(child.draws, 1);
    // Declared after the scene, the child is destroyed before it, so it has to leave the scene's
    // graph first.
    scene.triangleOutput.RemoveChild(&child);
}

TEST_F(TriangleOutputTest, ATransformNodesChainIsMovedAndDrawnThroughTheDevice)
{
    BRep mesh("Tri");
    MakeTriangle(mesh, red, 0, 0);
    BRep hidden("Hidden");
    MakeTriangle(hidden, red, 0, 0.6f);
    hidden.SetEnabled(0);
    AnimateTransform node("Mover");
    // Points are row vectors, so row 3 is the translation and x becomes 2x - 0.5: the triangle
    // covers -0.9 to -0.1 across, which leaves (0, 0) outside it.
    node.matrix[3] = { -0.5f, 0, 0, 1 };
    node.matrix[0][0] = 2; // x doubled, then moved left
    // The links are emptied before anything is collected. The mesh collected first then heads the
    // chain, as the assertion below requires.
    node.ResetLinks(0);
    mesh.Collect(&node, Matrix::Identity());
    hidden.Collect(&node, Matrix::Identity());
    ASSERT_EQ(node.ProcessingLink(), &mesh);

    // The transform node moves the chained meshes' current vertices and hands the chain on.
    SceneNode head;
    node.Collect(&head, Matrix::Identity());
    EXPECT_EQ(head.ProcessingLink(), &mesh);
    EXPECT_FLOAT_EQ(mesh.GetVertices(0)->x, 2 * -0.2f - 0.5f);
    // The source vertices stay as they were, so a later move can start from them instead of adding
    // to this one.
    EXPECT_FLOAT_EQ(mesh.GetSourceVertices(0)->x, -0.2f);
    EXPECT_FLOAT_EQ(mesh.GetNormals(0)->z, 1.0f);
    EXPECT_FLOAT_EQ(mesh.GetNormals(0)->x, 0.0f); // normals turn, they do not move

    TriangleOutput output;
    ClearBack();
    output.Collect(&head, Matrix::Identity());
    EXPECT_TRUE(DrawnAt(-0.5f, 0));
    EXPECT_FALSE(DrawnAt(0, 0));
    EXPECT_FALSE(DrawnAt(0, 0.6f)); // disabled: skipped
    EXPECT_TRUE(shown.empty());
}

TEST_F(TriangleOutputTest, KeyframeNodesMoveTheirChainByTheEvaluatedKeys)
{
    struct Frame : KeyframeDriver {
        // Fixed at 1, the time of the second key, so that key applies in full.
        float CurrentFrame() const override { return 1; }
    } driver;
    KeyframeTransform node("Key");
    node.AllocRotationKeys(2);
    node.AllocScaleKeys(2);
    node.AllocPositionKeys(2);
    // Key 1 lifts the mesh by 0.3 while rotation and scale stay neutral: the apex goes from 0.2 to
    // 0.5 and the base from -0.2 to 0.1.
    for (int k = 0; k < 2; ++k) {
        node.rotationKeys[k].w = 1;
        node.scaleKeys[k] = { static_cast<float>(k), 1, 1, 1 };
        node.positionKeys[k] = { static_cast<float>(k), 0, 0.3f * k, 0, 0 };
    }
    node.SetDriver(&driver);
    BRep mesh("Tri");
    MakeTriangle(mesh, red, 0, 0);
    node.ResetLinks(0);
    mesh.Collect(&node, Matrix::Identity());
    SceneNode head;
    node.Collect(&head, Matrix::Identity());
    EXPECT_FLOAT_EQ(mesh.GetVertices(2)->y, 0.5f);

    TriangleOutput output;
    ClearBack();
    output.Collect(&head, Matrix::Identity());
    // The first point lies only in the lifted triangle and the second only in the one left in
    // place, so together they tell the two apart.
    EXPECT_TRUE(DrawnAt(0, 0.35f));
    EXPECT_FALSE(DrawnAt(0, -0.15f));
}

TEST_F(TriangleOutputTest, AppliesTheUVAnimationAndRefusesPartsLargerThanItsBuffer)
{
    env.folder.Write("stripes.bmp", testsupport::Bmp16(8, 8, [](int x, int) { return x < 4 ? 0xFF0000u : 0x00FF00u; }));
    env.folder.Write("two.uva", "ANIMUV 2 1 2 stripes.bmp 0 0 1 1 0 0 1 1\n");
    // The time is set before the loop starts and, being global, goes back to 0 at the end.
    ModeTime = 1000;
    AnimUVController* controller = TheAnimUVControllerLibrary().Add("c", nullptr);
    controller->anim = TheAnimUVLibrary().Add("two.uva");
    controller->PlayLoop();
    BRep large("Large");
    // One vertex above the limit is the smallest size refused. This part heads the chain, so that
    // the next one shows drawing going on after a refusal.
    MakeTriangle(large, red, -0.5f, 0, TriangleOutput::kMaxVertices + 1);
    BRep animated("Animated");
    MakeTriangle(animated, red, 0.5f, 0);
    animated.SetAnimUVController(controller);
    SceneNode head;
    head.AppendLink(&large);
    head.AppendLink(&animated);

    // Messages from the set-up are dropped, so that the count below concerns the draw alone.
    shown.clear();
    ClearBack();
    TriangleOutput output;
    output.Collect(&head, Matrix::Identity());
    // The large part is reported by name and not drawn; the next one is, with its animation run.
    ASSERT_EQ(std::count(shown.begin(), shown.end(), "Error: error drawing part through drawindexed  Large"), 1);
    EXPECT_FALSE(DrawnAt(-0.5f, 0));
    EXPECT_TRUE(DrawnAt(0.5f, 0));
    EXPECT_EQ(controller->step, 1u);
    ModeTime = 0;
}

} // namespace
} // namespace engine
