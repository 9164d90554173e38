#pragma once

#include "engine/render/Light.h"
#include "engine/render/Sprite2D.h"
#include "game/maze/LevelTheme.h"
#include "game/object3d/ObjectRGB.h"
#include "game/object3d/TimedEffect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// How the level looks: the maze file's description, theme and movie, the rail's glow, the
// camera's opening spin, the light level, and the theme and objects the level build makes and
// owns until the teardown.
struct LevelLook {
    static constexpr std::size_t kDescriptionField = 128;
    static constexpr std::size_t kFileNameField = 13;

    std::array<char, kDescriptionField> description {};
    std::array<char, kFileNameField> themeFile {};
    std::array<char, kFileNameField> movieFile {};
    std::array<float, 3> railGlow {};
    std::uint32_t railPulseFrame = 0;
    float railPulseStep = 0.025f;
    std::uint8_t spinActive = 0;
    double spinStep = 0.0;
    std::uint8_t spinCount = 0;
    // The light level that F8 and F9 change, 0 to 200.
    int ambientLevel = 50;

    std::unique_ptr<ObjectRGB> rail;
    std::unique_ptr<TimedEffect> marker;
    std::vector<std::unique_ptr<TimedEffect>> effects;
    std::unique_ptr<engine::DirectionalLight> lightA;
    std::unique_ptr<engine::DirectionalLight> lightB;
    LevelTheme theme;
    engine::Sprite2D backdrop;

    // The game file's ASCIIONLY: mazes are read from their sources.
    bool asciiOnly = false;
    // The game file's NOBACKDROP: the level is built without its backdrop picture.
    bool noBackdrop = false;
};

} // namespace game
