#pragma once

#include "engine/ui/kaMenu.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Button;
class CheckBox;
class Font;
class RadioBox;
} // namespace engine

namespace frontend {

// The gamepad set-up: nine boxes show the gamepad buttons of the gamepad controller's bindings 0-8;
// a click on a box hides the pointer until a gamepad button is pressed (Escape cancels), which
// becomes that binding (taken from any other binding that had it). Back saves the game
// preferences.
class GamepadConfigMenu : public engine::kaMenu {
public:
    static constexpr std::size_t kBoxes = 9;
    static constexpr std::int32_t kLabelX = 5;
    static constexpr std::int32_t kLabelY = 3;
    static constexpr std::array<std::array<std::int32_t, 2>, kBoxes> kBoxPositions = { { { 109, 178 }, { 270, 178 },
        { 449, 178 }, { 270, 220 }, { 449, 220 }, { 225, 279 }, { 225, 328 }, { 225, 379 }, { 499, 137 } } };

    GamepadConfigMenu();

    // What a box shows for a button of a gamepad of that kind: nothing for no button, the known
    // pads' names for their buttons 0-9, else "BTN" and the number in two digits.
    static std::string ButtonLabel(std::uint32_t button, std::uint8_t gamepadKind);

    // Reads the game preferences; another kind of gamepad than the stored one gets its default
    // layout (a pad that is not there changes nothing). No box is checked.
    void Activate() override;
    // Idle: the gadgets run ("CAMOFF" on a box's click). Capture (a box checked): the gadgets are
    // frozen, the pointer hidden and the gamepad's buttons polled; Escape cancels. Then the labels,
    // the flip and Back.
    void Update() override;
    // The nine labels, then the pointer above them.
    void DrawBindings();

    engine::RadioBox* Boxes() const { return group_; }
    engine::CheckBox* Box(std::size_t index) const { return boxes_[index]; }
    engine::Button* BackButton() const { return back_; }

private:
    // The first gamepad button pressed this frame becomes the captured binding.
    void CaptureButton();

    std::array<engine::CheckBox*, kBoxes> boxes_ {};
    engine::RadioBox* group_ = nullptr;
    std::size_t captureIndex_ = 0;
    engine::Font* font_ = nullptr;
    engine::Button* back_ = nullptr;
};

} // namespace frontend
