/*
 * Sets the screen mode where the rasteriser draws, then builds a scene from the screen's width and
 * height, which is why the mode comes first; the caller owns the scene and TheScene merely points
 * at it.
 */
#include "engine/testing/SceneDisplay.h"

#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Screen.h"

namespace engine {

std::unique_ptr<Scene> OpenSceneDisplay(bool allowLowResolution)
{
    Screen& screen = TheScreen();
    if (TheDisplayOptions.useRasteriser) {
        TheDisplayOptions.renderMode = kRenderRasteriser;
        if (allowLowResolution && TheDisplayOptions.lowResolution) {
            LowResolutionActive = true;
            screen.SetMode(320, 200, 8);
        } else {
            screen.SetMode(640, 480, 8);
        }
    }
    auto scene = std::make_unique<Scene>(screen.width, screen.height);
    TheScene = scene.get();
    scene->ApplyViewMode();
    return scene;
}

void CloseSceneDisplay(std::unique_ptr<Scene>& scene)
{
    // A scene that became current later keeps its place.
    if (TheScene == scene.get())
        TheScene = nullptr;
    scene.reset();
}

} // namespace engine
