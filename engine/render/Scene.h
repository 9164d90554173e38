#pragma once

#include "engine/core/Recipient.h"
#include "engine/render/BackdropCache.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneGraph.h"
#include "engine/render/TriangleOutput.h"

#include <array>
#include <cstdint>

namespace engine {

class Sprite2D;

// The 3D world: the node graph every 3D object hangs in, the camera it is seen through (its own
// until a program gives it another) and the projection, the backdrop picture and a table of
// objects by id. Update draws the backdrop and then the world
// into the back buffer, once a frame, for the screen that shows it.
class Scene : public Recipient {
public:
    static constexpr ClassId kClassId = 0x2108;
    static constexpr std::size_t kObjectTableSize = 4096;
    static constexpr float kFov = 35.0f;
    static constexpr float kNear = 1.0f;
    static constexpr float kFar = 500.0f;

    Scene(std::uint32_t width, std::uint32_t height);

    // The scene's own class id as well as its bases'.
    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void ParseText(File&) override { }
    void Load(BinaryFile&) override { }
    void Save(BinaryFile&) override { }
    void Restart() override { }
    void Suspend() override { }
    void ReleaseData() override { }
    void RestoreData() override { }
    // Resets every node's links and draws the frame (inside a device scene outside the
    // rasteriser render mode).
    void Update() override;
    void Draw(Raster*) override { }
    bool HandleEvent(MessageRecord*) override { return false; }

    // Empties the object table and the backdrop, and sets the projection, the camera's look from
    // (0, 0, 100) at the origin and the view flags.
    void Setup();
    // Render mode 1: the engine transforms and rasterises itself; any other: the device
    // transforms and lights.
    void ApplyViewMode();

    // Hangs an object's root node in the world.
    void AddObject(RenderNode* root);
    // Takes the root node out of the world, and the object out of the object table.
    void RemoveObject(RenderNode* root, const Object* object);
    // Stores the object under an id below 4096 when that slot is free (the first one stays).
    void RegisterObjectId(Object* object, std::uint32_t id);
    // Frees every slot that holds the object, so that no lookup answers it after it is gone.
    void UnregisterObject(const Object* object);
    // The object of an id, or null.
    Object* GetObject(std::uint32_t id) const;

    void SetBackdrop(Sprite2D* sprite) { backdrop = sprite; }
    // The camera the world is drawn through from now on (the scene's own when null).
    void SetViewCamera(Camera* viewCamera) { graph.SetCamera(viewCamera ? viewCamera : &camera); }
    Camera& ViewCamera() const { return *graph.GetCamera(); }

    SceneGraph graph;
    TriangleOutput triangleOutput;
    AnimateTransform viewportNode { "Viewport" };
    AnimateTransform perspectiveNode { "Perspective" };
    AnimateTransform cameraNode { "Camera" };
    Camera camera;
    std::array<Object*, kObjectTableSize> objectTable {};
    Sprite2D* backdrop = nullptr;
    std::uint8_t lightFlag = 0;
    std::uint8_t transformFlag = 0;
    std::uint8_t rasteriserFlag = 0;

private:
    void DrawGraph();
    void DrawBackdrop();

    BackdropCache backdropCache_;
};

// The scene whose backdrop the screen re-activates after a mode change; set by the program that
// makes the scene, null when there is none.
extern Scene* TheScene;

} // namespace engine
