/*
 * Sets up a world's camera, projection and view flags and draws its frames. Update clears the
 * links, then draws the backdrop and walks the world tree with one DrawContext. In the rasteriser
 * mode the back buffer is locked for the walk and the nodes receive view x projection to transform
 * with; in the other modes the transforms set on the device do that work. The graph keeps pointers
 * to the scene's own camera and projection nodes, which Setup hands over.
 */
#include "engine/render/Scene.h"

#include "engine/core/GlobalState.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/Sprite2D.h"
#include "engine/render/TextureManager.h"

#include <algorithm>

namespace engine {

Scene* TheScene = nullptr;

namespace {
// The constant exists for its initialiser, which registers the pointer under its name while the
// program's static objects are being set up.
[[maybe_unused]] const bool kSceneRegistered = globals::RegisterValue("TheScene", TheScene);
} // namespace

namespace {

// The backdrop sits just in front of the far plane, behind everything the world draws.
constexpr float kBackdropRhw = 0.9f;
constexpr std::uint32_t kBackdropColour = 0xFFFFFFFF;
constexpr std::uint32_t kBackdropSpecular = 0xFF000000;

// Positions are already in screen pixels, so no transform applies to them. All corners share one
// rhw, which makes u and v run evenly across the picture.
platform::TLVertex BackdropCorner(float x, float y, float depth, float u, float v)
{
    return { x, y, depth, kBackdropRhw, kBackdropColour, kBackdropSpecular, u, v };
}

} // namespace

// Vectors are rows here, so the last row is the offset. The matrix takes x and y from -1..1 to
// 0..width and 0..height, and z to 0..1: at width 640, x = -1 gives 0 and x = 1 gives 640.
Scene::Scene(std::uint32_t width, std::uint32_t height)
{
    const float hw = static_cast<float>(width) * 0.5f;
    const float hh = static_cast<float>(height) * 0.5f;
    viewportNode.matrix[0] = { hw, 0, 0, 0 };
    viewportNode.matrix[1] = { 0, hh, 0, 0 };
    viewportNode.matrix[2] = { 0, 0, 0.5f, 0 };
    viewportNode.matrix[3] = { hw, hh, 0.5f, 1 };
    Setup();
}

bool Scene::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Recipient::IsKindOf(id);
}

ClassId Scene::GetClassId() const
{
    return kClassId;
}

void Scene::Setup()
{
    objectTable.fill(nullptr);
    backdrop = nullptr;
    camera.SetProjection(kFov, 1.0f, kNear, kFar);
    // The frustum edges are read back from the camera, so its projection has to be set first.
    perspectiveNode.matrix.SetFrustum(
        camera.left, camera.right, camera.bottom, camera.top, camera.nearPlane, camera.farPlane);
    camera.view = BuildLookAtMatrix({ 0, 0, 100 }, { 0, 0, 0 }, { 0, 1, 0 });
    graph.SetCamera(&camera);
    graph.SetPerspective(&perspectiveNode);
    graph.SetViewport(&viewportNode);
    graph.SetTriangleOutput(&triangleOutput);
    ApplyViewMode();
}

// DrawGraph decides on locking by the current render mode but picks the transform path by these
// flags. Call this again after a change of mode, so that the two agree.
void Scene::ApplyViewMode()
{
    const bool rasteriser = TheDisplayOptions.renderMode == kRenderRasteriser;
    lightFlag = rasteriser ? 0 : 1;
    transformFlag = rasteriser ? 0 : 1;
    rasteriserFlag = rasteriser ? 1 : 0;
}

void Scene::AddObject(RenderNode* root)
{
    graph.AddNode(root);
}

void Scene::RemoveObject(RenderNode* root, const Object* object)
{
    graph.RemoveNode(root);
    UnregisterObject(object);
}

void Scene::RegisterObjectId(Object* object, std::uint32_t id)
{
    if (id < kObjectTableSize && !objectTable[id])
        objectTable[id] = object;
}

void Scene::UnregisterObject(const Object* object)
{
    if (!object)
        return;
    // The whole table is searched because one object may be registered under several ids. The cast
    // only matches the element type; the object is not touched.
    std::replace(objectTable.begin(), objectTable.end(), const_cast<Object*>(object), static_cast<Object*>(nullptr));
}

Object* Scene::GetObject(std::uint32_t id) const
{
    return id < kObjectTableSize ? objectTable[id] : nullptr;
}

void Scene::Update()
{
    platform::Device3D* device = TheDevice();
    const bool rasteriser = TheDisplayOptions.renderMode == kRenderRasteriser;
    if (!rasteriser && device)
        device->BeginScene();
    // Links left from the previous frame must go before nodes are chained again, or the old chains
    // would be carried on.
    graph.ResetLinksAll();
    DrawGraph();
    if (!rasteriser && device)
        device->EndScene();
}

void Scene::DrawGraph()
{
    // The backdrop is drawn before the back buffer is locked, and the world then goes over it.
    DrawBackdrop();
    Screen& screen = TheScreen();
    const bool rasteriser = TheDisplayOptions.renderMode == kRenderRasteriser;
    if (rasteriser)
        screen.LockBackBuffer();
    Matrix projection;
    if (RenderNode* perspective = graph.Perspective())
        perspective->GetMatrix(projection);
    const Matrix view = graph.GetCamera() ? graph.GetCamera()->view : Matrix::Identity();
    SetDeviceTransform(platform::TransformState::Projection, projection);
    SetDeviceTransform(platform::TransformState::View, view);
    SetDeviceTransform(platform::TransformState::World, Matrix::Identity());

    DrawContext context;
    // With row vectors the left matrix applies first: world to view, then view to projection.
    context.viewProjection = view * projection;
    context.planeMask = RenderNode::kAllPlanes;
    context.lightFlag = lightFlag;
    context.transformFlag = transformFlag;
    platform::Device3D* device = TheDevice();
    // Transform nodes multiply their matrix in front of `current`. Starting from view x
    // projection, a node's vertices therefore go straight to projection space; starting from the
    // identity, `current` holds only the world transform, and the device adds the view and
    // projection set above.
    if (!lightFlag && !transformFlag) {
        context.current = context.viewProjection;
        context.softwareFlag = 1;
        if (device)
            device->SetRenderState(platform::RenderState::ShadeMode, platform::shade::kFlat);
    } else {
        context.current = Matrix::Identity();
        context.softwareFlag = 0;
        if (device)
            device->SetRenderState(platform::RenderState::ShadeMode, platform::shade::kGouraud);
    }
    graph.DynamicWorld().Draw(context);
    if (rasteriser)
        screen.UnlockBackBuffer();
}

void Scene::DrawBackdrop()
{
    if (!backdrop)
        return;
    // Outside the hardware mode the sprite draws itself; in it, the picture becomes a texture on
    // two triangles.
    if (TheDisplayOptions.renderMode != kRenderHardware) {
        backdrop->DrawFullScreen();
        return;
    }
    platform::Device3D* device = TheDevice();
    if (!device)
        return;
    const std::string file(backdrop->raster.GetFileName());
    device->SetRenderState(platform::RenderState::TextureHandle, TheTextureManager().GetTextureHandle(file.c_str()));
    const Screen& screen = TheScreen();
    // The last pixel is the edge, not the size: a 640 x 480 screen gives 639 and 479.
    const float right = static_cast<float>(screen.width) - 1.0f;
    const float bottom = static_cast<float>(screen.height) - 1.0f;
    // Two triangles share the diagonal from top left to bottom right. Their depths lie just below
    // 1, the far end of the depth range, so nearer geometry passes in front.
    const platform::TLVertex corners[6] = {
        BackdropCorner(0, 0, 0.99999f, 0, 0),
        BackdropCorner(right, bottom, 0.9999f, 1, 1),
        BackdropCorner(right, 0, 0.999999f, 1, 0),
        BackdropCorner(0, 0, 0.99999f, 0, 0),
        BackdropCorner(0, bottom, 0.99999f, 0, 1),
        BackdropCorner(right, bottom, 0.9999f, 1, 1),
    };
    // The same picture every frame: after the first, a copy of what the device drew.
    backdropCache_.Draw(*device, corners);
}

} // namespace engine
