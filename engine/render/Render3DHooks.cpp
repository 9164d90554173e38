/*
 * Fills the screen's hook table with small lambdas that forward to the texture manager, the
 * material library, the screen device and the software rasteriser. Several capture the screen by
 * reference, so it must stay alive as long as its hooks can be called.
 */
#include "engine/render/Render3DHooks.h"

#include "engine/render/DisplayOptions.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/NearestColour.h"
#include "engine/render/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/SoftwareRasteriser.h"
#include "engine/render/TextureManager.h"
#include "engine/ui/Sprite2D.h"

namespace engine {

void InstallRender3DHooks(Screen& screen)
{
    ScreenHooks& hooks = screen.Hooks();
    hooks.releaseTextures = [] { TheTextureManager().ReleaseAll(); };
    hooks.loadTextures = [] { TheTextureManager().LoadAll(); };
    hooks.reloadTextures = [] { TheTextureManager().ReloadAll(); };
    hooks.releaseMaterials = [] { TheMaterialLibrary().ReleaseAll(); };
    hooks.recreateMaterials = [] { TheMaterialLibrary().RecreateAll(); };
    hooks.restoreMaterials = [] { TheMaterialLibrary().RestoreAll(); };
    // The render mode is tested when the hook runs, not when it is installed, so a later change of
    // mode is respected.
    hooks.buildNearestColourTable = [] {
        if (TheDisplayOptions.renderMode == kRenderRasteriser)
            BuildNearestColourTable();
    };
    // Width and height are read at each call, so the clear follows the current display size.
    hooks.clearSoftwareDepthBuffer = [&screen] {
        ClearSoftwareBuffer({ nullptr, static_cast<std::int32_t>(screen.width), screen.width, screen.height });
    };
    hooks.createDevice = [&screen] { CreateScreenDevice(screen); };
    // Texture handles belong to the device: they go before it does.
    hooks.releaseDevice = [] {
        TheTextureManager().ReleaseAll();
        ReleaseScreenDevice();
    };
    hooks.setRenderStates = [] { SetScreenRenderStates(); };
    hooks.clearViewport = [&screen] { ClearScreenViewport(screen); };
    // TheScene is looked up at each call, which lets the scene be replaced after installation;
    // without a scene or a backdrop the answer is null.
    hooks.backdrop = []() -> Raster* { return TheScene && TheScene->backdrop ? &TheScene->backdrop->raster : nullptr; };
}

} // namespace engine
