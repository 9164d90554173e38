#pragma once

#include "engine/anim3d/Object3D.h"
#include "engine/core/Menu.h"
#include "engine/render/Light.h"
#include "engine/render/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The engine test program's character viewer: the hero "Zorby.x" with its character file as an
// animated 3D object between two cheeses, one standing (snippet "0") and one turning (snippet
// "1", a clone of the first). The hero plays a list of snippets, each after the one before has
// ended or wrapped, handing over through the transitions of its character file where it has one
// (else it switches directly). Keys: T turns the hero, H hides or shows an effect part by its
// frame name, X swaps the standing cheese's texture. Every step is logged with the snippet and
// frame of each object, F12 with what the shot shows.
class CharacterScreen : public Menu {
public:
    static constexpr const char* kName = "CHARACTER_VIEW";

    CharacterScreen(std::function<void(const std::string&)> log, std::vector<std::string> playList);
    ~CharacterScreen() override;

    void Activate() override;
    void Deactivate() override;
    void Update() override;

private:
    void Place(Object3D& object, const char* fileName, float x, std::uint8_t heading);
    void HandleKeys();
    void FollowPlayList();
    void Arrive();
    void LogStep();

    std::function<void(const std::string&)> log_;
    std::vector<std::string> playList_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<DirectionalLight> light_;
    std::unique_ptr<Object3D> hero_;
    std::unique_ptr<Object3D> cheese_;
    std::unique_ptr<Object3D> spinner_;
    // The play list entry the hero is on or is handed over to, whether it has become current, and
    // whether it has ended or wrapped since.
    std::size_t entry_ = 0;
    bool arrived_ = false;
    bool entryEnded_ = false;
    std::uint32_t step_ = 0;
    std::uint8_t heading_ = 0;
    bool hidden_ = false;
    bool swapped_ = false;
};

} // namespace engine
