#pragma once

#include "engine/core/Menu.h"
#include "engine/render/Sprite2D.h"

#include <array>
#include <cstdint>

namespace game {

// The first mode after start-up: two seconds without drawing, then the licensor's, the publisher's
// and the studio's logo for two seconds each, then the main menu. It takes no input.
class LogosMode : public engine::Menu {
public:
    static constexpr std::uint32_t kStepMs = 2000;
    static constexpr std::uint32_t kLastStep = 4;
    static constexpr const char* kPublisherLogo = "Cordv.bmp";
    static constexpr const char* kLicensorLogo = "DRLogo.bmp";
    static constexpr const char* kStudioLogo = "Tessaron.bmp";

    LogosMode();

    // Loads the three pictures (the engine reports one that cannot be loaded) and starts the
    // sequence at step 0, counted from the first frame.
    void Activate() override;
    void Deactivate() override;
    // Draws the step's logo at (0, 0), moves on when more than two seconds of the frame clock have
    // passed since the step began, and flips; step 4 hands over to the main menu.
    void Update() override;

    std::uint32_t Step() const { return step_; }

private:
    // The logo of a step, or null for the steps that draw nothing.
    engine::Sprite2D* LogoOfStep();

    std::uint32_t step_ = 0;
    std::uint32_t stepStart_ = 0;
    // The step start was taken from the mode's first frame.
    bool counting_ = false;
    engine::Sprite2D publisher_;
    engine::Sprite2D licensor_;
    engine::Sprite2D studio_;
};

} // namespace game
