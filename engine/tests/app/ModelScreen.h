#pragma once

#include "engine/core/Menu.h"
#include "engine/model/AnimKeys.h"
#include "engine/model/KeyframeTransform.h"
#include "engine/model/Model.h"
#include "engine/render/Light.h"
#include "engine/render/Scene.h"
#include "engine/render/Sprite2D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AnimUVController;

// The engine test program's model screen: a model read by name from the art folder (its X file, or
// the ".kax" and ".kaa" caches beside it, which reading the X file writes), its parts hung under
// its keyframe nodes in a scene, the keys played frame by frame and a UV animation looping on one
// material. The display follows the maze run's rule, as the 3D screen's does. F12 logs what the
// shot shows.
class ModelScreen : public Menu {
public:
    static constexpr const char* kName = "MODEL_VIEW";

    ModelScreen(std::function<void(const std::string&)> log, std::string modelFile);
    ~ModelScreen() override;

    void Activate() override;
    void Deactivate() override;
    void Update() override;

private:
    // Answers the frame that the keyframe nodes show.
    class FrameClock : public KeyframeDriver {
    public:
        float CurrentFrame() const override { return static_cast<float>(frame); }
        std::uint32_t frame = 0;
        std::uint32_t length = 1;
    };

    void LoadModel();
    void PlayUVAnimation();

    std::function<void(const std::string&)> log_;
    std::string modelFile_;
    std::unique_ptr<Scene> scene_;
    Sprite2D backdrop_;
    std::unique_ptr<DirectionalLight> light_;
    AnimateTransform root_ { "ObjectRoot" };
    std::unique_ptr<Model> model_;
    std::unique_ptr<AnimKeys> keys_;
    FrameClock clock_;
    AnimUVController* controller_ = nullptr;
};

} // namespace engine
