#pragma once

#include <functional>

namespace engine {

class Raster;

// What the screen asks of the parts of the engine built on it (textures, materials, the scene's
// backdrop, the rasteriser's depth buffer, the 3D device). Each hook is optional: an empty one is
// skipped, so the screen works alone.
struct ScreenHooks {
    std::function<void()> releaseTextures; // before the display is taken down for a mode change
    std::function<void()> loadTextures; // after a mode change
    std::function<void()> reloadTextures; // after a resume
    std::function<void()> releaseMaterials; // at teardown
    std::function<void()> recreateMaterials; // after a mode change
    std::function<void()> restoreMaterials; // after a resume
    std::function<void()> buildNearestColourTable; // after a mode change
    std::function<void()> clearSoftwareDepthBuffer; // the rasteriser's depth buffer, per frame
    std::function<void()> createDevice; // the 3D device on the new back buffer
    std::function<void()> releaseDevice;
    std::function<void()> setRenderStates;
    std::function<void()> clearViewport; // the 3D device's target and depth
    // The scene's backdrop raster, or null when the scene has none.
    std::function<Raster*()> backdrop;
};

} // namespace engine
