/*
 * Keeps one shared loading picture behind a global pointer. ShowLoadingDisplay creates or rewinds
 * it, DrawLoadingStep puts a step on the screen, and DeleteLoadingDisplay ends it.
 */
#include "game/modes/LoadingDisplay.h"

#include "engine/core/GlobalState.h"
#include "engine/render/Screen.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"

namespace game {

engine::Object2D* TheLoadingDisplay = nullptr;

namespace {

constexpr const char* kAnim = "0";
constexpr std::int32_t kBarX = 140;
constexpr std::int32_t kBarY = 198;

// Hands the deletion to the engine's global registry during static initialization.
[[maybe_unused]] const bool kLoadingDisplayRegistered
    = engine::globals::Register({ "TheLoadingDisplay" }, [] { DeleteLoadingDisplay(); });

engine::Object2D* MakeLoadingDisplay()
{
    // One animation of six frames: the full picture at (0, 0), then five bar images at the same
    // spot.
    std::vector<engine::FrameSpec> frames = { { "0", 0, 0, 1 } };
    for (const char* image : { "1", "2", "3", "4", "5" })
        frames.push_back({ image, kBarX, kBarY, 0 });
    auto* display = engine::MakeVisual("LoadingDisplay",
        { "Loading0.bmp", "Load1.bmp", "Load2.bmp", "Load3.bmp", "Load4.bmp", "Load5.bmp" }, false,
        { { kAnim, -1, frames } });
    return display;
}

} // namespace

engine::Object2D& ShowLoadingDisplay()
{
    if (!TheLoadingDisplay)
        TheLoadingDisplay = MakeLoadingDisplay();
    TheLoadingDisplay->Activate();
    TheLoadingDisplay->SetAnim(kAnim);
    return *TheLoadingDisplay;
}

void DrawLoadingStep()
{
    // Lets loading code call this whether or not a display is up.
    if (!TheLoadingDisplay || !TheLoadingDisplay->IsActive())
        return;
    TheLoadingDisplay->Draw(nullptr);
    engine::TheScreen().Flip();
}

void DeleteLoadingDisplay()
{
    delete TheLoadingDisplay;
    // Once null, the next ShowLoadingDisplay makes a new display, and a repeated delete does
    // nothing.
    TheLoadingDisplay = nullptr;
}

} // namespace game
