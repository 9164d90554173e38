#include "game/modes/LogosMode.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Screen.h"
#include "game/modes/ScreenNames.h"

namespace game {

LogosMode::LogosMode()
    : engine::Menu(screen::kLogos)
{
}

void LogosMode::Activate()
{
    const std::array<std::pair<engine::Sprite2D*, const char*>, 3> logos
        = { { { &publisher_, kPublisherLogo }, { &licensor_, kLicensorLogo }, { &studio_, kStudioLogo } } };
    for (const auto& [logo, file] : logos)
        logo->raster.SetFileName(file);
    // A picture that cannot be loaded is told by the engine as it loads.
    for (const auto& [logo, file] : logos)
        logo->Activate();
    step_ = 0;
    counting_ = false;
}

void LogosMode::Deactivate()
{
    publisher_.Deactivate();
    licensor_.Deactivate();
    studio_.Deactivate();
    engine::Menu::Deactivate();
}

engine::Sprite2D* LogosMode::LogoOfStep()
{
    switch (step_) {
    case 1:
        return &licensor_;
    case 2:
        return &publisher_;
    case 3:
        return &studio_;
    default:
        return nullptr;
    }
}

void LogosMode::Update()
{
    // The sequence counts from the mode's first frame: the frame clock at activation can stand
    // still from before a long start-up.
    if (!counting_) {
        stepStart_ = engine::CurrentTime;
        counting_ = true;
    }
    if (step_ >= kLastStep) {
        Deactivate();
        engine::SwitchToScreen(nullptr, screen::kMainMenu);
    } else if (engine::Sprite2D* logo = LogoOfStep()) {
        logo->Render();
    }
    if (engine::CurrentTime - stepStart_ > kStepMs) {
        ++step_;
        stepStart_ = engine::CurrentTime;
    }
    engine::TheScreen().Flip();
}

} // namespace game
