#pragma once

#include "engine/core/Menu.h"
#include "engine/render/Sprite2D.h"

#include <cstdint>
#include <memory>

namespace engine {
class Object2D;
}

namespace game {

// The map of the series, shown when a level at one of its map points is unlocked for the first
// time: the map picture with the animation of the stretch that level opens, for five seconds or
// until a key or button, then the unlocked maze starts.
class GDAMapMode : public engine::Menu {
public:
    static constexpr std::uint32_t kShowMs = 5000;
    static constexpr std::uint32_t kLeaveButton = 0;
    static constexpr const char* kBackdropFile = "pq01b001.bmp";
    static constexpr const char* kPictureFormat = "pq01b%03d.bmp";
    static constexpr const char* kAnimationName = "GDAMap";
    static constexpr std::int32_t kTicksPerPicture = 2;

    // The numbers of the first and last pictures of a level's animation.
    struct Pictures {
        std::uint32_t first;
        std::uint32_t last;
    };
    static Pictures PicturesOf(std::uint32_t level);

    GDAMapMode();
    ~GDAMapMode() override;

    // Loads the map and makes the level's animation, looping its pictures two frames each.
    void Activate() override;
    // Deletes the animation and lets the map go.
    void Deactivate() override;
    // The map and its animation, or the unlocked maze once the time is up or a key or button was
    // pressed.
    void Update() override;

    const engine::Object2D* Animation() const { return animation_.get(); }

    // The level just unlocked, set by the game over before it switches here.
    std::uint8_t level = 0;

private:
    engine::Sprite2D backdrop_;
    std::unique_ptr<engine::Object2D> animation_;
};

} // namespace game
