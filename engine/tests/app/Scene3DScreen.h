#pragma once

#include "engine/core/Menu.h"
#include "engine/model/BRep.h"
#include "engine/render/Light.h"
#include "engine/render/Scene.h"
#include "engine/render/Sprite2D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The engine test program's 3D screen: a scene built in code (a floor of textured tiles, three
// walls, a directional light and the moon backdrop) seen by a camera that turns by byte angles on
// the key T (each turn is logged). The display follows the maze run's rule: the engine's
// rasteriser at 8 bits when the program runs with it, else the device of the render mode at 16
// bits. F12 logs what the shot shows.
class Scene3DScreen : public Menu {
public:
    static constexpr const char* kName = "SCENE_3D";

    explicit Scene3DScreen(std::function<void(const std::string&)> log);
    ~Scene3DScreen() override;

    void Activate() override;
    void Deactivate() override;
    void Update() override;

private:
    void BuildWorld();
    void PlaceCamera();

    std::function<void(const std::string&)> log_;
    std::unique_ptr<Scene> scene_;
    Sprite2D backdrop_;
    std::unique_ptr<DirectionalLight> light_;
    std::vector<std::unique_ptr<BRep>> meshes_;
    std::uint8_t heading_ = 0;
};

} // namespace engine
