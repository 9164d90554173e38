#pragma once

#include "engine/input/Input.h"

#include <array>
#include <memory>

namespace engine {

// An input object whose buttons program logic sets: a computer player steers through the same
// queries a player's device answers. A button set during one frame is current from the next
// Update; it can also be held down for a time. An optional direction source, owned, answers the
// direction and axes and adds its buttons to the program's.
class InputAI : public Input {
public:
    static constexpr ClassId kClassId = 0x2036;
    static constexpr std::uint32_t kButtons = 32;

    InputAI();
    ~InputAI() override;

    // Answers Input's id.
    bool IsA(std::uint32_t id) const override;

    void Update() override;
    DirectionCode GetDirection() const override;
    void GetAxis(float& x, float& y) const override;
    bool WasPressed(std::uint32_t button) const override;
    bool WasReleased(std::uint32_t button) const override;
    bool IsDown(std::uint32_t button) const override;

    // Frees the present source and keeps the new one (may be null).
    virtual void SetDirectionSource(Input* source);
    // The button takes the state at the next Update. A nonzero state with a nonzero hold starts a
    // hold when none runs (a hold of button 0 counts as none): the button stays down for the
    // Updates within `holdMs` of CurrentTime. Buttons past 31 are ignored.
    virtual void SetButton(std::uint32_t button, std::uint8_t state, std::uint32_t holdMs);

private:
    std::array<std::uint8_t, kButtons> pending_ {};
    std::array<std::uint8_t, kButtons> current_ {};
    std::array<std::uint8_t, kButtons> previous_ {};
    std::uint32_t holdStart_ = 0;
    std::uint32_t holdTime_ = 0;
    std::uint32_t heldButton_ = 0;
    std::unique_ptr<Input> source_;
};

} // namespace engine
