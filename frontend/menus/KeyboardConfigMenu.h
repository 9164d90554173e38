#pragma once

#include "engine/ui/kaMenu.h"

#include <array>
#include <cstdint>

namespace engine {
class Button;
class CheckBox;
class Font;
class RadioBox;
} // namespace engine

namespace frontend {

// The keyboard set-up: thirteen slots show the keys of the keyboard controller's bindings; a
// click on a slot hides the pointer until a key of KeyNameTable is pressed, which becomes that
// slot's binding (taken from any other binding that had it). Back saves the game preferences.
class KeyboardConfigMenu : public engine::kaMenu {
public:
    static constexpr std::size_t kSlots = 13;
    // Binding 9 has no slot: slots 9-12 show bindings 10-13.
    static constexpr std::size_t kHiddenBinding = 9;
    static constexpr std::int32_t kLabelX = 5;
    static constexpr std::int32_t kLabelY = 3;
    // Where each slot stands.
    static constexpr std::array<std::array<std::int32_t, 2>, kSlots> kSlotPositions
        = { { { 109, 178 }, { 270, 178 }, { 449, 178 }, { 270, 220 }, { 449, 220 }, { 225, 279 }, { 225, 328 },
            { 225, 379 }, { 499, 137 }, { 500, 279 }, { 500, 313 }, { 500, 351 }, { 500, 385 } } };

    KeyboardConfigMenu();

    // The binding that a slot shows.
    static std::size_t BindingOfSlot(std::size_t slot) { return slot < kHiddenBinding ? slot : slot + 1; }

    // Reads the game preferences again and starts with no slot selected.
    void Activate() override;
    // Normal: the gadgets run ("CAMOFF" on a slot's click). Capture (a slot selected): the gadgets
    // are frozen and the pointer hidden until a table key is pressed. Then the labels, the flip,
    // and Back.
    void Update() override;
    // Each bound key's name at its slot (KeyLabel), then the pointer above them.
    void DrawBindings();

    engine::RadioBox* Slots() const { return slots_; }
    engine::CheckBox* Slot(std::size_t slot) const { return boxes_[slot]; }
    engine::Button* BackButton() const { return back_; }

private:
    // The first table key pressed this frame becomes the selected slot's binding.
    void CaptureKey();

    engine::RadioBox* slots_ = nullptr;
    std::array<engine::CheckBox*, kSlots> boxes_ {};
    std::size_t bindingIndex_ = 0;
    engine::Font* font_ = nullptr;
    engine::Button* back_ = nullptr;
};

} // namespace frontend
