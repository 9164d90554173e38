#pragma once

#include "engine/render/Scene.h"

#include <memory>

namespace engine {

// The backdrop bitmap behind the test program's screens.
inline constexpr const char* kBackdropFile = "MOONBG02.bmp";

// The display and scene of a maze run for the test program's 3D screens. In the rasteriser's mode
// the engine draws at 8 bits, 640 x 480 or, where the low resolution is allowed and asked for,
// 320 x 200; the device draws on the display as it is. The scene fills the display and becomes
// the current one, with the view mode applied.
std::unique_ptr<Scene> OpenSceneDisplay(bool allowLowResolution);

// Gives up the scene, leaving no current scene behind where it was the current one.
void CloseSceneDisplay(std::unique_ptr<Scene>& scene);

} // namespace engine
