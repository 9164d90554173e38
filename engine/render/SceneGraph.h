#pragma once

#include "engine/render/SceneNode.h"

#include <memory>

namespace engine {

class Camera;

// The scene's two node trees (the world that is drawn, and a root that is only reset each frame)
// and the references the frame is drawn with.
class SceneGraph {
public:
    SceneGraph();

    // Appends the node to the world's children.
    void AddNode(RenderNode* node);
    // Takes the node out of the world's children; a node that is not one is left alone.
    void RemoveNode(RenderNode* node);
    // Every node of both trees gets ResetLinks, children before their parent.
    void ResetLinksAll();

    void SetCamera(Camera* camera) { camera_ = camera; }
    void SetPerspective(RenderNode* node) { perspective_ = node; }
    void SetViewport(RenderNode* node) { viewport_ = node; }
    void SetTriangleOutput(RenderNode* node) { output_ = node; }
    Camera* GetCamera() const { return camera_; }
    RenderNode* Perspective() const { return perspective_; }
    RenderNode* Viewport() const { return viewport_; }
    RenderNode* Output() const { return output_; }
    AnimateTransform& DynamicRoot() { return *dynamicRoot_; }
    AnimateTransform& DynamicWorld() { return *dynamicWorld_; }

private:
    std::unique_ptr<AnimateTransform> dynamicRoot_;
    std::unique_ptr<AnimateTransform> dynamicWorld_;
    Camera* camera_ = nullptr;
    RenderNode* perspective_ = nullptr;
    RenderNode* viewport_ = nullptr;
    RenderNode* output_ = nullptr;
};

} // namespace engine
